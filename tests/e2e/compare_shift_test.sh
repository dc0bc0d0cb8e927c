#!/usr/bin/env bash
# A compare under a shift through the real binary: OTHER is FILE with three bytes put in
# near its start; Alt+Right three times (xterm's and rxvt's forms), Alt+= and Alt+I line
# it up, the title and the bar say so, and Alt+2 stacks both files.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/a.bin"
other="$E2E_DIR/b.bin"
head -c 4096 /dev/urandom >"$file"
{ head -c 100 "$file"; printf 'XYZ'; tail -c +101 "$file"; } >"$other"

e2e_start "cd '$E2E_DIR' && '$QOB' -d a.bin b.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : A.BIN"
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin @ 0"
# xterm's Alt+Right twice and rxvt's once: the page stays, the shift is +3.
e2e_keys Escape '[1;3C'
e2e_wait_for " Shift: +1."
e2e_keys M-Right
e2e_wait_for " Shift: +2."
tmux -L "$E2E_SOCKET" send-keys -t main -H 1b 1b 5b 43
e2e_wait_for " Shift: +3."
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin+3 @ 0"
e2e_wait_cursor "16,2"
# From offset 100 on every byte agrees: Alt+D from there finds nothing.
e2e_keys M-g
e2e_keys 64 Enter
e2e_keys M-d
e2e_wait_for " Compare wrapped round to the start."
# Back to 0 with Alt+I, then Alt+= from offset 100 finds +3 again.
e2e_keys M-i
e2e_wait_for " Shift :"
e2e_keys 0 Enter
e2e_wait_for " Shift: 0."
e2e_keys M-g
e2e_keys 64 Enter
e2e_keys M-=
e2e_wait_for " Best shift +3: 320 of 320 bytes equal."
# A form no shift has.
e2e_keys M-i
e2e_wait_for " Shift :"
e2e_keys 1C Enter
e2e_wait_for " Not a shift: type a signed number, as 12, -12, 0x1C or -1Ch."
# Alt+2: FILE's 9 lines, the divider on row 12, OTHER's lines below, the first at 23h (FILE's 20h + 3).
e2e_keys M-2
e2e_wait_for "OTHER: b.bin+3"
[ "$(e2e_screen | sed -n 12p | sed 's/ *$//')" = "OTHER: b.bin+3" ] || fail "no divider on row 12"
e2e_screen | sed -n 13p | grep -q "^000023-00000035" || fail "OTHER's first line not at 23h: $(e2e_screen | sed -n 13p)"
e2e_keys Tab
e2e_wait_for " Both files show: Alt+2 goes back to one."
e2e_keys M-2
e2e_wait_gone "OTHER: b.bin+3"
# The difference look on OTHER's lines: at +2 the bytes from FILE's 100 on differ.
e2e_keys M-2 M-Left
e2e_wait_for "OTHER: b.bin+2"
tmux -L "$E2E_SOCKET" capture-pane -p -e -t main | sed -n 20p | grep -q $'48;2;170;85;0' ||
    fail "no difference look on OTHER's row 20"
e2e_keys M-2
e2e_wait_gone "OTHER: b.bin+2"
# At -100 OTHER has no byte for FILE's first 100: Alt+O there, and Alt+W of them to a
# file while OTHER shows, say so, and no file is made.
e2e_keys M-i
e2e_wait_for " Shift :"
e2e_keys -- -100 Enter
e2e_wait_for " Shift: -100."
e2e_keys M-g 0 Enter M-e M-o
e2e_wait_for " OTHER starts after the cursor: nothing to take."
e2e_keys M-e Tab M-k Right Right M-w
e2e_wait_for " Copy 3 bytes as"
e2e_keys f "$E2E_DIR/none.bin" Enter
e2e_wait_for " OTHER has no bytes at part of the selection: nothing copied."
[ ! -e "$E2E_DIR/none.bin" ] || fail "a file was made for bytes OTHER doesn't have"
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin-100 @ 2"
e2e_keys Tab
e2e_wait_for "Filename : A.BIN"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# The panel's key list reaches the shift keys at 50 rows (its Runs line and the map's
# legend stand above it).
E2E_WIDTH=120 E2E_HEIGHT=50
e2e_start "cd '$E2E_DIR' && '$QOB' -d a.bin b.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : A.BIN"
e2e_wait_for "Alt+Right shift +1"
e2e_stop

# At 120x40: 17 lines each, the divider on row 20, and the side panel's Shift line and
# the new keys in its list.
E2E_WIDTH=120 E2E_HEIGHT=40
e2e_start "cd '$E2E_DIR' && '$QOB' -d a.bin b.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : A.BIN"
e2e_keys M-i
e2e_wait_for " Shift :"
e2e_keys +3 Enter
e2e_wait_for " Shift: +3."
e2e_wait_for "Shift  +3"
e2e_keys M-2
e2e_wait_for "OTHER: b.bin+3"
[ "$(e2e_screen | sed -n 20p | cut -c1-80 | sed 's/ *$//')" = "OTHER: b.bin+3" ] || fail "no divider on row 20 at 40 rows"
e2e_screen | sed -n 21p | grep -q "^000003-00000003" || fail "OTHER's first line at 40 rows: $(e2e_screen | sed -n 21p)"
# 35 lines are odd: none is left over, OTHER's last line is row 37, above the bar.
e2e_screen | sed -n 37p | grep -q "^000103-00000259" || fail "OTHER's last line at 40 rows: $(e2e_screen | sed -n 37p)"
e2e_keys Escape
e2e_wait_for "EXIT=0"
