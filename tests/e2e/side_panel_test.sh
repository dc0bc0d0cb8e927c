#!/usr/bin/env bash
# The side panel of a terminal of 100 columns or more, from column 82 on: it follows the
# cursor and the edits, its key list is cut first on 24 rows, and it goes when the
# terminal narrows; the 80 columns of the screen stay as they are at every width.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
cp "$(dirname "$0")/../../samples/sample.bin" "$file"

# Columns from..to of a row of the screen as tmux shows it, blanks at the end cut.
cells() { e2e_screen | python3 -c "import sys; r = sys.stdin.read().split('\n')[$1 - 1]; print(r[$2 - 1:$3].rstrip())"; }
left_half() { e2e_screen | python3 -c "import sys; print('\n'.join(r[:80].rstrip() for r in sys.stdin.read().split('\n')[:$1]))"; }

# The 80x25 screen alone, to compare the wide one's first 80 columns with.
e2e_start "'$QOB' '$file'"
e2e_wait_for "F1=Help"
e2e_keys Right Right
e2e_wait_cursor 22,2
narrow="$(left_half 25)"
narrow_page="$(echo "$narrow" | head -22)"
narrow_bar="$(echo "$narrow" | tail -3)"
e2e_stop

E2E_WIDTH=120 E2E_HEIGHT=38
e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys Right Right
e2e_wait_for "Offset 2h"
e2e_wait_cursor 22,2
e2e_wait_format '#{pane_title}' "qob: $file (1488 bytes) @ 2"
# 38 rows: the page runs on to row 35, the bar and the name line are the last three rows.
wide="$(left_half 38)"
[ "$(echo "$wide" | head -22)" = "$narrow_page" ] || { diff <(echo "$narrow_page") <(echo "$wide" | head -22) >&2; fail "the screen's 80 columns differ beside the panel"; }
[ "$(echo "$wide" | tail -3)" = "$narrow_bar" ] || { diff <(echo "$narrow_bar") <(echo "$wide" | tail -3) >&2; fail "the bar and the name line are not on rows 36-38"; }
[ "$(cells 1 81 81)" = "" ] || fail "column 81 is not blank"
# The panel ends at column 118: 119 is blank and 120 holds the map.
[ "$(cells 3 82 119)" = "Byte   02h 2 002o" ] || fail "byte line: $(cells 3 82 119)"
[ "$(cells 4 82 119)" = "       00000010b ☻" ] || fail "glyph line: $(cells 4 82 119)"
[ "$(cells 8 82 119)" = "Changes 0/1000" ] || fail "row 8: $(cells 8 82 119)"
[ "$(cells 9 82 119)" = "Runs   0, 0 bytes" ] || fail "row 9: $(cells 9 82 119)"
[ "$(cells 10 82 119)" = "Edit   off" ] || fail "row 10: $(cells 10 82 119)"
[ "$(cells 12 82 119)" = "Mark --" ] || fail "row 12: $(cells 12 82 119)"
[ "$(cells 14 82 119)" = "Map of the bytes on disk" ] || fail "row 14: $(cells 14 82 119)"
[ "$(cells 22 82 119)" = "Keys beyond the bar" ] || fail "row 22: $(cells 22 82 119)"
[ "$(cells 36 82 119)" = "Alt+A Shift+F8 discard" ] || fail "row 36: $(cells 36 82 119)"
[ "$(cells 37 82 119)" = "Alt+K Shift+F5 select" ] || fail "row 37: $(cells 37 82 119)"
[ "$(cells 38 82 119)" = "Alt+W Shift+F6 copy" ] || fail "row 38: $(cells 38 82 119)"

# An edit: the byte, the numbers and the count follow.
e2e_keys M-e 4 1 Left
e2e_wait_for "Changes 1/1000"
[ "$(cells 3 82 119)" = "Byte   41h 65 101o" ] || fail "edited byte: $(cells 3 82 119)"
[ "$(cells 5 82 119)" = "u16    833" ] || fail "u16: $(cells 5 82 119)"
[ "$(cells 7 82 119)" = "u64    650777868590383937" ] || fail "u64: $(cells 7 82 119)"
[ "$(cells 10 82 119)" = "Edit   hex" ] || fail "editing on: $(cells 10 82 119)"
e2e_keys M-m
e2e_wait_for "Edit   text"

# Narrowed below 100 columns the panel goes; at 100 it comes back cut to the width.
tmux -L "$E2E_SOCKET" resize-window -t main -x 99 -y 30
e2e_wait_gone "Changes 1/1000"
[ "$(cells 1 81 99)" = "" ] || fail "the panel stayed at 99 columns"
tmux -L "$E2E_SOCKET" resize-window -t main -x 100 -y 24
e2e_wait_for "Changes 1/1000"
# A number too long for the 17 columns left beside the map is left out, never shown cut.
[ "$(cells 6 82 99)" = "u32    84149057" ] || fail "u32 at 100 columns: $(cells 6 82 99)"
[ "$(cells 7 82 99)" = "u64" ] || fail "u64 at 100 columns: $(cells 7 82 99)"
[ "$(cells 23 82 99)" = "Alt+U F4 undo" ] || fail "row 23 at 100 columns: $(cells 23 82 99)"
[ "$(cells 24 82 99)" = "Alt+Y Shift+F4 re" ] || fail "on 24 rows the last keys should go: $(cells 24 82 99)"
# On the way out the file is closed before the fade: the panel must not show the
# cursor's byte as missing meanwhile.
e2e_keys M-a
e2e_wait_for "Changes 0/1000"
e2e_keys Escape
for _ in $(seq 1 300); do
    screen="$(e2e_screen)"
    grep -qF "Byte   --" <<<"$screen" && fail "the panel showed no byte during the exit fade"
    grep -qF "EXIT=0" <<<"$screen" && break
    sleep 0.01
done
e2e_wait_for "EXIT=0"
e2e_stop

# Read-only, the panel says so.
e2e_start "'$QOB' -r '$file'"
e2e_wait_for "Edit   -r"
e2e_keys M-e
e2e_wait_for "editing is off"
[ "$(cells 10 82 119)" = "Edit   -r" ] || fail "read-only: $(cells 10 82 119)"
e2e_stop

# 80x24: no panel, nothing beyond the screen.
E2E_WIDTH=80 E2E_HEIGHT=24
e2e_start "'$QOB' '$file'"
e2e_wait_for "F1=Help"
e2e_screen | grep -q "Offset 0h" && fail "a panel at 80x24"
exit 0
