#!/usr/bin/env bash
# Undo and redo through the real terminal: Alt+U and Alt+Y and their twins F4 and
# Shift+F4 take a typed byte back and do it again, an undone save leaves a change to
# save, and with nothing left the bar says so until the next key.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
printf 'ABCDEFGHIJKLMNOP' >"$file"

e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000010-0000000016"
e2e_keys M-u
e2e_wait_for " Nothing to undo."
e2e_keys Right
e2e_wait_gone " Nothing to undo."
e2e_wait_cursor 19,2

e2e_keys M-e 3 1 M-m z
e2e_wait_for "41 31 7A 44"
e2e_keys M-u
e2e_wait_for "41 31 43 44"
e2e_keys F4
e2e_wait_for "41 42 43 44"
e2e_keys M-y
e2e_wait_for "41 31 43 44"
e2e_keys S-F4
e2e_wait_for "41 31 7A 44"
e2e_keys M-y
e2e_wait_for " Nothing to redo."
e2e_keys Left
e2e_wait_gone " Nothing to redo."

# A save keeps the history: the undone byte is a change of its own, 7A ---> 43.
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
[ "$(head -c 3 "$file")" = A1z ] || fail "the save wrote $(head -c 3 "$file")"
e2e_keys M-u
e2e_wait_for "7A ---> 43"
e2e_keys Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "EXIT=0"
[ "$(head -c 3 "$file")" = A1C ] || fail "the undone save left $(head -c 3 "$file")"
e2e_stop

# A saved byte that another program wrote since: the undo's change starts from the
# file's byte as it is now, not from the value the log saved.
printf 'ABCDEFGHIJKLMNOP' >"$file"
e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000010-0000000016"
e2e_keys M-e M-m z
e2e_wait_for "7A 42 43"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
printf 'Q' | dd of="$file" bs=1 conv=notrunc status=none
e2e_keys M-u
e2e_wait_for "51 ---> 41"
e2e_keys Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "EXIT=0"
[ "$(head -c 2 "$file")" = AB ] || fail "the undo saved $(head -c 2 "$file")"
exit 0
