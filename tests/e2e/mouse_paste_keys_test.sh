#!/usr/bin/env bash
# The mouse and pastes in the real program under tmux: mouse reports typed into the pane
# as a terminal sends them, pastes through `paste-buffer -p`, which tmux brackets since
# qob turned the mode on. A paste holding Esc, Enter or an Alt sequence runs none of them.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
head -c 64 /dev/zero >"$file"

# An SGR mouse report at a 1-based cell, as a terminal sends it.
mouse() { e2e_keys -l $'\e'"[<$1;$2;$3$4"; }

e2e_start "$QOB" "$file"
e2e_wait_for "Size : 00000040-0000000064"

# A click on the glyph of byte 0x22 (row 5, column 65 + 2) puts the cursor there in the
# character pane; a click on the low digit of byte 0x15 goes back to the hex pane.
mouse 0 67 5 M
mouse 0 67 5 m
e2e_wait_cursor 66,4
mouse 0 33 4 M
mouse 0 33 4 m
e2e_wait_cursor 31,3
# A wheel notch down moves three lines, as far as the 64 bytes go; one up, three back.
mouse 65 40 10 M
e2e_wait_cursor 31,5
mouse 64 40 10 M
e2e_wait_cursor 31,2

# A paste in the go-to field types its digits; its line break and Esc neither accept
# nor cancel the field, Enter does.
e2e_keys M-g
e2e_wait_for "Hex :"
e2e_paste $'0x3\r\n\e'
e2e_keys 2 Enter
e2e_wait_gone "Hex :"
e2e_wait_cursor 22,5

# In the command loop a paste of keys runs none of them: no Esc, no F10, no Alt+E (the
# Alt+E typed after it turns editing on, so the digit edits the byte).
e2e_paste $'\e\ee\r\e[21~'
e2e_keys M-e 5
e2e_wait_for "Byte Change"
e2e_dead && fail "a paste ran Esc or F10"
e2e_keys 0 Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys n
e2e_wait_dead
exit 0
