#!/usr/bin/env bash
# Pastes into the panes of the real program under tmux: `paste-buffer -p` brackets the
# paste since qob turned the mode on (-r keeps its line breaks as LF). What the screen
# shows and what a save writes are checked.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
head -c 64 /dev/zero >"$file"

e2e_start "$QOB" "$file"
e2e_wait_for "Size : 00000040-0000000064"

# Editing off: the note, nothing changed.
e2e_paste "DE AD"
e2e_wait_for "Editing is off: Alt+E (F8) turns it on."
e2e_keys M-e

# The hex pane: one form after another, each from the cursor on.
e2e_paste "DE AD BE EF"
e2e_wait_for "000000-00000000 DE AD BE EF 00"
e2e_wait_cursor 28,2
e2e_paste $'0x01, 0x02\n\\x03\\x04'
e2e_wait_for "DE AD BE EF 01 02 03 04-00"
e2e_paste "ABC"
e2e_wait_for " Not hex bytes: nothing pasted."
# One undo step takes a whole paste back.
e2e_keys M-u
e2e_wait_for "000000-00000000 DE AD BE EF 00 00 00 00-00"

# The character pane: ESC, an Alt sequence and an F-key inside the paste are bytes;
# qob is still there and the page shows them.
e2e_keys M-m
e2e_paste $'\ex\e[11~q'
e2e_wait_for "DE AD BE EF 1B 78 1B 5B-31 31 7E 71"
e2e_dead && fail "a paste ran Esc"

# Past the end of the file: refused whole.
e2e_keys End
e2e_paste "xyz"
e2e_wait_for " The paste runs past the end of the file."

e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
want="$E2E_DIR/want.bin"
{ printf '\xde\xad\xbe\xef\x1bx\x1b[11~q'; head -c 52 /dev/zero; } >"$want"
cmp -s "$file" "$want" || { cmp -l "$file" "$want" >&2 || true; fail "the file after the pastes"; }
e2e_keys Escape
e2e_wait_dead
exit 0
