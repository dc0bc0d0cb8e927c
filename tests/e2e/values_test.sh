#!/usr/bin/env bash
# The calculator's byte inspector writes typed values in the real binary: a table of
# (row, order, text) saved and compared with Python's struct.pack, the side panel right
# after a write, one Alt+U for a whole value, the refusals (-r, OTHER showing, a file cut
# short under the open box), and the box as it always was until Down (80x25, 80x24, 29
# rows), its tall rows from 30 rows on.
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 0; }

cells() { e2e_screen | python3 -c "import sys; r = sys.stdin.read().split('\n')[$1 - 1]; print(r[$2 - 1:$3].rstrip())"; }

# Goes to an offset through the box's line, then opens the box again with the highlight
# on the row given (0 for u8), in the order given, and writes the text.
go_to() {
    e2e_keys M-c
    e2e_wait_for "Calculator:"
    e2e_keys -l -- "$1"
    e2e_keys Enter
    e2e_wait_gone "Calculator:"
}

write_value() {
    local offset="$1" row="$2" order="$3" text="$4" i
    go_to "$offset"
    e2e_keys M-c
    e2e_wait_for "Bytes at $(printf '%08X' "$offset")"
    for i in $(seq 0 "$row"); do e2e_keys Down; done
    [ "$order" = B ] && e2e_keys Right
    e2e_keys Enter
    e2e_wait_for "Enter: write the value"
    e2e_keys -l -- "$text"
    e2e_keys Enter
    e2e_wait_gone "Enter: write the value"
}

# row|order|text|the bytes in Python
cases='0|L|200|struct.pack("<B", 200)
1|L|-5|struct.pack("<b", -5)
2|B|1500|struct.pack(">H", 1500)
3|L|-2|struct.pack("<h", -2)
4|B|0xDEADBEEF|struct.pack(">I", 0xDEADBEEF)
5|L|-2147483648|struct.pack("<i", -2147483648)
6|L|18446744073709551615|struct.pack("<Q", 18446744073709551615)
7|B|-0x10|struct.pack(">q", -16)
8|L| 1.5 |struct.pack("<f", 1.5)
8|B|-2e-3|struct.pack(">f", -2e-3)
8|L|nan|struct.pack("<f", float("nan"))
9|L|0x1p-3|struct.pack("<d", 0.125)
9|B|-inf|struct.pack(">d", float("-inf"))
9|L|1e-320|struct.pack("<d", 1e-320)
10|B|2024-02-29 12:34:56|struct.pack(">i", calendar.timegm((2024, 2, 29, 12, 34, 56)))
11|L|0001-01-01 00:00:00|struct.pack("<q", -62135596800)
12|L|2024-02-29 12:34:57|struct.pack("<HH", 12 << 11 | 34 << 5 | 28, 44 << 9 | 2 << 5 | 29)
13|L|{33221100-5544-7766-8899-aabbccddeeff}|uuid.UUID("33221100-5544-7766-8899-aabbccddeeff").bytes_le'

file="$E2E_DIR/values.bin"
head -c 512 /dev/zero >"$file"
E2E_WIDTH=120 E2E_HEIGHT=30
e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-e
n=0
while IFS='|' read -r row order text _; do
    write_value $((n * 16 + 16)) "$row" "$order" "$text"
    if [ "$n" = 2 ]; then
        # Right after a write: the cells, the side panel and the change status.
        e2e_wait_for "Bytes at 00000030 : 05 DC"
        [ "$(cells 13 45 60)" = "1500" ] || fail "u16 big-endian: $(cells 13 45 60)"
        [ "$(cells 5 82 100)" = "u16    56325" ] || fail "panel u16: $(cells 5 82 100)"
        e2e_wait_for "Runs   3, 4 bytes"
        e2e_screen | grep -qF "00 ---> 05" || fail "the change status"
    fi
    e2e_keys Escape
    e2e_wait_gone "Calculator:"
    n=$((n + 1))
done <<<"$cases"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_gone "Save Changes To File ?"
CASES="$cases" python3 - "$file" <<'PY' || fail "saved bytes differ from struct.pack"
import calendar, os, struct, sys, uuid
data = open(sys.argv[1], "rb").read()
assert len(data) == 512, len(data)
bad = 0
for n, line in enumerate(os.environ["CASES"].splitlines()):
    row, order, text, expression = line.split("|", 3)
    want = eval(expression)
    got = data[16 * n + 16: 16 * n + 16 + len(want)]
    rest = data[16 * n + 16 + len(want): 16 * n + 32]
    if got != want or rest != bytes(len(rest)):
        print(f"FAIL: row {row} {order} {text!r}: {got.hex()} {rest.hex()}, want {want.hex()}", file=sys.stderr)
        bad += 1
assert data[:16] == bytes(16)
sys.exit(1 if bad else 0)
PY

# One Alt+U takes a whole u64 back, not the edit before it; Alt+Y writes it again.
e2e_keys 7 7
e2e_wait_for "000120-00000288 77 11 22"
write_value 0 6 B 0x0102030405060708
e2e_keys Escape
e2e_wait_for "000000-00000000 01 02 03 04 05 06 07 08"
e2e_keys M-u
e2e_wait_for "000000-00000000 00 00 00 00 00 00 00 00"
e2e_screen | grep -qF "000120-00000288 77 11 22" || fail "Alt+U took the edit before the u64 too"
e2e_keys M-y
e2e_wait_for "000000-00000000 01 02 03 04 05 06 07 08"
e2e_keys M-a
e2e_wait_for "Changes 0/1000"

# The tall rows at 30 rows.
go_to 288
e2e_keys M-c
e2e_wait_for "guid  {33221100-5544-7766-8899-AABBCCDDEEFF}"
e2e_screen | grep -qF "utf8  U+0000 (1 byte)" || fail "no utf8 row"
[ "$(cells 27 3 40)" = "╚═ Enter: go to the offset   =: use th" ] || fail "row 27: $(cells 27 3 40)"
e2e_keys Escape
e2e_stop

# The box as it always was, cell for cell and colour for colour, until Down; Down and
# Up again give it back as it was. Hashes of tmux's capture with its colours.
box="$E2E_DIR/box.bin"
printf 'ABCDEFGH' >"$box"
head -c 992 /dev/zero >>"$box"
for size in 25:7a7ee52c8229a67d553c2e0cf1bfe52f1eefa31b3d05f3bf807fcbe642521ee4 \
            24:239aab27291526a2b204be76c423a44d505f9da74827deeaf7b52a5d5cca27c0 \
            29:c15c17eca57d80c9acb5041b90d2d28489a14fd98cbec92f2b554008814c969e; do
    E2E_HEIGHT="${size%%:*}" E2E_WIDTH=80
    e2e_start "cd '$E2E_DIR' && '$QOB' box.bin; exec sleep 600"
    e2e_wait_for "F1=Help"
    e2e_keys Right M-c
    e2e_wait_for "Calculator:"
    e2e_keys -l '0x41+pos'
    e2e_wait_for "Chr : B"
    sleep 0.2
    capture() { tmux -L "$E2E_SOCKET" capture-pane -e -p -t main; }
    before="$(capture)"
    [ "$(sha256sum <<<"$before" | cut -d' ' -f1)" = "${size#*:}" ] || fail "the box at ${E2E_HEIGHT} rows differs from its old look"
    [ "$(e2e_cursor)" = 25,3 ] || fail "cursor at $(e2e_cursor)"
    e2e_keys Down
    e2e_wait_for "Enter or a digit: type a value"
    e2e_keys Up
    e2e_wait_for "Enter: go to the offset"
    sleep 0.2
    [ "$(capture)" = "$before" ] || fail "Down and Up did not give the box back as it was at ${E2E_HEIGHT} rows"
    [ "$(e2e_cursor)" = 25,3 ] || fail "cursor after Up at $(e2e_cursor)"
    # A note stands on the bar's upper row, the terminal's third row from the bottom but
    # at 24 rows, which leave out the name line: its second from the bottom.
    e2e_keys Down 5
    e2e_wait_for " Editing is off: Alt+E (F8) turns it on."
    note_row=$((E2E_HEIGHT == 24 ? 23 : E2E_HEIGHT - 2))
    [ "$(e2e_screen | sed -n "${note_row}p")" = " Editing is off: Alt+E (F8) turns it on." ] || fail "the note is not on row $note_row"
    e2e_stop
done

# Refusals: -r, OTHER showing, a file cut short under the open box.
cut="$E2E_DIR/cut.bin"
head -c 100 /dev/zero >"$cut"
E2E_HEIGHT=25
e2e_start "'$QOB' -r '$cut'; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-c Down Enter
e2e_wait_for " Opened read-only (-r): editing is off."
e2e_stop

cp "$cut" "$E2E_DIR/other.bin"
e2e_start "'$QOB' -d '$cut' '$E2E_DIR/other.bin'; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-e
# Tab in the box is the box's: the byte order, not OTHER's bytes in the panes.
e2e_keys M-c Down Down Down Tab Enter 1 Enter
e2e_wait_for "Bytes at 00000000 : 00 01"
e2e_keys Escape
e2e_wait_gone "Calculator:"
e2e_screen | grep -qF "/CUT.BIN " || fail "Tab in the box showed OTHER"
e2e_keys Tab
e2e_wait_for "/OTHER.BIN "
e2e_keys M-c Down 5
e2e_wait_for " Showing OTHER (Tab): editing is off."
e2e_stop

e2e_start "'$QOB' '$cut'; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-e
e2e_keys M-c
e2e_wait_for "Calculator:"
e2e_keys -l 50
e2e_keys Enter
e2e_wait_gone "Calculator:"
e2e_keys M-c Down Down Down Down Down Enter
e2e_wait_for "Enter: write the value"
e2e_keys 7
truncate -s 52 "$cut"
e2e_keys Enter
e2e_wait_for " A u32 needs 4 bytes: the file ends 2 bytes after the cursor."
e2e_screen | grep -qF "║ u32   7 " || fail "the field did not stay open with its text"
[ "$(stat -c %s "$cut")" = 52 ] || fail "the file's length changed"
[ "$(od -v -An -tx1 "$cut" | tr -d ' \n')" = "$(printf '%0104d' 0)" ] || fail "the file changed"
e2e_keys Escape
e2e_wait_gone "Enter: write the value"
e2e_keys Escape
e2e_wait_gone "Calculator:"
