#!/usr/bin/env bash
# Typing that changes no byte leaves nothing to save: a high digit that keeps the byte's
# value, left half typed, makes no entry (and one that puts an edited byte back at its
# file's value takes the entry away, as a step Alt+U takes back), and in the character
# pane a surrogate, an overlong form or a code past U+10FFFF from the terminal is no
# character, so none of its bytes reaches the file.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
printf 'ABCDEFGHIJKLMNOP' >"$file"

e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000010-0000000016"
# 4 on 41, then away: no change status, nothing in the changed colour, no question.
e2e_keys M-e 4 Right Left
e2e_wait_cursor 16,2
e2e_screen | grep -qF -- "--->" && fail "a digit that kept the byte made a change"
tmux -L "$E2E_SOCKET" capture-pane -e -p -t main | sed -n 3,22p | grep -qF '48;2;170;0;0m' &&
    fail "a byte shows in the changed colour"
# B edited to 52, then 4 typed over it gives 42 again, its file value.
e2e_keys Right 5 2 Left
e2e_wait_for "42 ---> 52"
e2e_keys 4 M-m
e2e_wait_for "41 42 43"
e2e_screen | grep -qF -- "--->" && fail "the byte back at its file value kept its entry"
e2e_keys M-u
e2e_wait_for "42 ---> 52"
e2e_keys M-y
e2e_wait_gone "42 ---> 52"

# The character pane: 'a', the three non-characters, 'b'.
e2e_keys Left
e2e_keys a
tmux -L "$E2E_SOCKET" send-keys -t main -H ed a0 80 e0 80 af f4 90 80 80
e2e_keys b
e2e_wait_for "61 62 43 44 45"
e2e_keys Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "EXIT=0"
[ "$(cat "$file")" = abCDEFGHIJKLMNOP ] || fail "the file holds $(od -An -tx1 "$file")"
exit 0
