#!/usr/bin/env bash
# The F-key twins of the commands, as tmux sends them to the real program: F8 turns
# editing on, F2 saves, F5 opens the go-to field where F10 is no way out, Shift+F9 the
# browser, and F10 in the editor leaves as Esc does.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
printf 'ABCDEFGHIJKLMNOP' >"$file"

e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000010-0000000016"
e2e_keys F8
e2e_keys 7 a
e2e_wait_for "7A 42 43"
e2e_keys F2
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
[ "$(head -c 1 "$file")" = z ] || fail "F2 did not save the byte"

e2e_keys F5
e2e_wait_for " Hex :"
e2e_keys F10
sleep 0.3
e2e_dead && fail "F10 in the go-to field ended qob"
e2e_screen | grep -qF " Hex :" || fail "F10 closed the go-to field"
e2e_keys Escape
e2e_wait_gone " Hex :"

e2e_keys S-F9
e2e_wait_for "File Browser:"
e2e_keys Escape
e2e_wait_gone "File Browser:"

e2e_keys F10
e2e_wait_for "EXIT=0"
exit 0
