#!/usr/bin/env bash
# The character pane of a file holding every byte value shows the code page 437 glyph
# of each, control codes included, 0x00 and 0xFF as blanks.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")"; done > "$E2E_DIR/all.bin"

expected=(
    ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼'
    '►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
    ' !"#$%&'"'"'()*+,-./'
    '0123456789:;<=>?'
    '@ABCDEFGHIJKLMNO'
    'PQRSTUVWXYZ[\]^_'
    '`abcdefghijklmno'
    'pqrstuvwxyz{|}~⌂'
    'ÇüéâäàåçêëèïîìÄÅ'
    'ÉæÆôöòûùÿÖÜ¢£¥₧ƒ'
    'áíóúñÑªº¿⌐¬½¼¡«»'
    '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐'
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧'
    '╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀'
    'αßΓπΣσµτΦΘΩδ∞φε∩'
    '≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ '
)

e2e_start "cd '$E2E_DIR' && exec '$QOB' all.bin"
e2e_wait_for "Filename : ALL.BIN"
mapfile -t lines < <(tmux -L "$E2E_SOCKET" capture-pane -p -N -t main)
for n in $(seq 0 15); do
    line="${lines[$((n + 2))]}"
    got="${line:64:16}"
    [ "$got" = "${expected[$n]}" ] || fail "line $n of the character pane: '$got', expected '${expected[$n]}'"
    # The hexadecimal pane beside it counts up from the line's first byte.
    first=$(printf '%02X' $((n * 16)))
    [[ "${line:16:2}" == "$first" ]] || fail "line $n starts with ${line:16:2}, expected $first"
done
e2e_stop

# In a locale without UTF-8 every cell is printable ASCII: in the character pane a byte
# without an ASCII form is '.', while frames and separators keep line stand-ins.
e2e_start "cd '$E2E_DIR' && exec env LANG=C LC_ALL=C '$QOB' all.bin"
e2e_wait_for "Filename : ALL.BIN"
screen="$(e2e_screen)"
if LC_ALL=C grep -q '[^ -~]' <<<"$screen"; then fail "non-ASCII output in the C locale"; fi
mapfile -t lines < <(tmux -L "$E2E_SOCKET" capture-pane -p -N -t main)
for n in $(seq 0 15); do
    want=""
    for b in $(seq $((n * 16)) $((n * 16 + 15))); do
        if [ "$b" -ge 32 ] && [ "$b" -lt 127 ]; then want+="$(printf "\\x$(printf %02x "$b")")"; else want+="."; fi
    done
    got="${lines[$((n + 2))]:64:16}"
    [ "$got" = "$want" ] || fail "C locale, line $n of the character pane: '$got', expected '$want'"
done
[ "${lines[22]:0:6}" = "Alt+ |" ] || fail "command bar stand-in: ${lines[22]:0:6}"
[[ "${lines[24]}" == *"| Size : 00000100-0000000256" ]] || fail "size line stand-in: ${lines[24]}"
e2e_keys F1
e2e_wait_for "Press Any Key To Continue."
mapfile -t lines < <(tmux -L "$E2E_SOCKET" capture-pane -p -N -t main)
[ "${lines[0]:0:14}" = "+-+ QOB 1.25 +" ] || fail "help frame stand-ins: ${lines[0]:0:14}"
[ "${lines[4]:29:7}" = "^,v,>,<" ] || fail "help arrows: ${lines[4]:29:7}"
[ "${lines[10]:79:1}" = "|" ] || fail "help side over the character pane: '${lines[10]:79:1}'"
e2e_stop

# A name with control bytes shows their glyphs on row 25; none is taken as a command, so
# the frame stays where it is.
name=$'line\nfeed\x1b[7m.bin'
cp "$E2E_DIR/all.bin" "$E2E_DIR/$name"
e2e_start "cd '$E2E_DIR' && exec '$QOB' \"\$(printf 'line\\nfeed\\033[7m.bin')\""
e2e_wait_for "Filename : LINE◙FEED←[7M.BIN"
screen="$(e2e_screen)"
[[ "$(sed -n 1p <<<"$screen")" == "Offset "* ]] || fail "the frame moved: $(sed -n 1p <<<"$screen")"
[[ "$(sed -n 3p <<<"$screen")" == "000000-00000000 00 01 02"* ]] || fail "the first line moved"
exit 0
