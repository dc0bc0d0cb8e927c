#!/usr/bin/env bash
# The file map in the last column of a wide terminal, through the real program: the
# kinds of a file of 64 KiB each of 00, text, random and FF, the cursor's cell (End
# takes it to the last), the legend, a click on a cell, a save mapping again; a block
# device (a loop device, as root); a 4 GiB sparse file sampled; and below 100 columns no
# map at all.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/kinds.bin"
{
    head -c 65536 /dev/zero
    python3 -c 'import sys; sys.stdout.write(("The quick brown fox jumps over the lazy dog.\n" * 1500)[:65536])'
    head -c 65536 /dev/urandom
    head -c 65536 /dev/zero | tr '\0' '\377'
} >"$file"

# The glyphs of the map's column, rows 3 to $2, as one string.
strip() { e2e_screen | python3 -c "import sys; rows = sys.stdin.read().split('\n'); print(''.join(r.ljust($1)[$1 - 1] for r in rows[2:$2]))"; }
# The colours of the map's cells, rows 3 to $2, one "fg/bg" a row, from tmux's escapes.
strip_colours() {
    tmux -L "$E2E_SOCKET" capture-pane -e -p -t main | python3 -c '
import re, sys
column, last = int(sys.argv[1]), int(sys.argv[2])
for n, row in enumerate(sys.stdin.read().split("\n")[2:last]):
    fg = bg = "d"; at = 0; found = None
    for part in re.split(r"(\x1b\[[0-9;]*m)", row):
        if part.startswith("\x1b["):
            p = [x for x in part[2:-1].split(";")] or ["0"]
            i = 0
            while i < len(p):
                v = int(p[i] or 0)
                if v == 0: fg = bg = "d"
                elif v in (38, 48):
                    if p[i + 1] == "5": c = p[i + 2]; i += 2
                    else: c = ",".join(p[i + 2:i + 5]); i += 4
                    if v == 38: fg = c
                    else: bg = c
                elif 30 <= v <= 37 or 90 <= v <= 97: fg = str(v)
                elif 40 <= v <= 47 or 100 <= v <= 107: bg = str(v)
                elif v == 39: fg = "d"
                elif v == 49: bg = "d"
                i += 1
            continue
        for ch in part:
            at += 1
            if at == column: found = fg + "/" + bg
    print(found)
' "$1" "$2"
}
mouse() { e2e_keys -l $'\e'"[<$1;$2;$3$4"; }

# 120x37: a page of 32 lines, so 32 cells of 8 KiB, 8 of each kind.
E2E_WIDTH=120 E2E_HEIGHT=37
e2e_start "'$QOB' '$file'"
e2e_wait_for "Map of the bytes on disk"
want="$(printf '░%.0s' {1..8})$(printf '▒%.0s' {1..8})$(printf '█%.0s' {1..16})"
for _ in $(seq 1 100); do [ "$(strip 120 34)" = "$want" ] && break; sleep 0.05; done
[ "$(strip 120 34)" = "$want" ] || fail "the strip: $(strip 120 34)"
[ "$(strip 119 34)" = "$(printf ' %.0s' {1..32})" ] || fail "column 119 is not blank"
mapfile -t colours < <(strip_colours 120 34)
# The cursor's cell (the first) differs from the other 00 cells; random and FF differ.
[ "${colours[0]}" != "${colours[1]}" ] || fail "the cursor's cell looks as the others: ${colours[0]}"
[ "${colours[1]}" = "${colours[7]}" ] || fail "two 00 cells differ: ${colours[1]} ${colours[7]}"
[ "${colours[16]}" != "${colours[24]}" ] || fail "random and FF look alike: ${colours[16]}"
[ "${colours[8]}" != "${colours[1]}" ] || fail "text and 00 look alike"
cursor_look="${colours[0]}"
# The legend, each glyph in its kind's colours.
legend="$(e2e_screen | cut -c 82-118)"
for line in "░ all 00" "█ all FF" "▒ text" "█ random" "▓ other" "! unreadable"; do
    grep -qxF "$line" <<<"$(sed 's/ *$//' <<<"$legend")" || fail "the legend lacks: $line"
done

# End, End: the cursor on the last byte, and its cell the last one.
e2e_keys End
e2e_wait_for "Offset 3FE00h"
e2e_keys End
e2e_wait_for "Offset 3FFFFh"
mapfile -t colours < <(strip_colours 120 34)
[ "${colours[31]}" = "$cursor_look" ] || fail "the last cell is not the cursor's after End: ${colours[31]}"
[ "${colours[0]}" = "${colours[1]}" ] || fail "the first cell kept the cursor's look: ${colours[0]}"

# A click on cell 10 (row 13): the cursor on its first byte, 10 * 8 KiB.
mouse 0 120 13 M
mouse 0 120 13 m
e2e_wait_for "Offset 14000h"

# A save maps again: a byte of text written into the first 00 cell makes it "other".
e2e_keys Home Home
e2e_wait_for "Offset 0h"
e2e_keys M-e 4 1 M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "Changes 0/1000"
for _ in $(seq 1 100); do [ "$(strip 120 3)" = "▓" ] && break; sleep 0.05; done
[ "$(strip 120 3)" = "▓" ] || fail "the saved cell: $(strip 120 3)"
[ "$(strip 120 34)" = "▓${want:1}" ] || fail "the strip after the save: $(strip 120 34)"

# Another height maps again: a page of 64 lines, 64 cells of 4 KiB.
tmux -L "$E2E_SOCKET" resize-window -t main -x 120 -y 69
want64="▓$(printf '░%.0s' {1..15})$(printf '▒%.0s' {1..16})$(printf '█%.0s' {1..32})"
for _ in $(seq 1 100); do [ "$(strip 120 66)" = "$want64" ] && break; sleep 0.05; done
[ "$(strip 120 66)" = "$want64" ] || fail "the strip of 64 cells: $(strip 120 66)"
tmux -L "$E2E_SOCKET" resize-window -t main -x 120 -y 37
for _ in $(seq 1 100); do [ "$(strip 120 34)" = "▓${want:1}" ] && break; sleep 0.05; done
[ "$(strip 120 34)" = "▓${want:1}" ] || fail "the strip back at 37 rows: $(strip 120 34)"

# Narrowed below 100 columns: no strip, no legend, the page as it was.
tmux -L "$E2E_SOCKET" resize-window -t main -x 99 -y 37
e2e_wait_gone "Map of the bytes on disk"
# tmux cuts the old columns at once; qob's frame for the new width follows.
for _ in $(seq 1 100); do [ "$(strip 99 34 | tr -d ' ')" = "" ] && break; sleep 0.05; done
[ "$(strip 99 34 | tr -d ' ')" = "" ] || fail "a strip at 99 columns"
e2e_stop

# A 4 GiB sparse file: sampled, and mapped at once.
sparse="$E2E_DIR/sparse.bin"
truncate -s 4G "$sparse"
E2E_WIDTH=120 E2E_HEIGHT=25
e2e_start "'$QOB' '$sparse'"
e2e_wait_for "Map of the bytes on disk, sampled"
for _ in $(seq 1 40); do [ "$(strip 120 22)" = "$(printf '░%.0s' {1..20})" ] && break; sleep 0.05; done
[ "$(strip 120 22)" = "$(printf '░%.0s' {1..20})" ] || fail "the sparse file's strip: $(strip 120 22)"
e2e_stop

# A block device, mapped the same way (as root; skipped when refused).
if loop="$(losetup --find --show --read-only "$file" 2>/dev/null)"; then
    E2E_WIDTH=120 E2E_HEIGHT=37
    e2e_start "'$QOB' '$loop'"
    e2e_wait_for "Map of the bytes on disk"
    # The file as saved above: a byte of text in the first cell.
    for _ in $(seq 1 100); do [ "$(strip 120 34)" = "▓${want:1}" ] && break; sleep 0.05; done
    got="$(strip 120 34)"
    e2e_stop
    losetup -d "$loop"
    [ "$got" = "▓${want:1}" ] || fail "the loop device's strip: $got"
else
    echo "skipped: no loop device to be had"
fi
exit 0
