#!/usr/bin/env bash
# The character field in the real terminal: Ctrl with a letter types its control code, a
# character beyond ASCII types its code page 437 code, shifted keys their characters.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
printf 'abcdefgh' >"$file"
e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000008-0000000008"
e2e_keys M-e M-m C-a C-b 'é' '~' Space
e2e_wait_for "01 02 C3 A9 7E 20 67"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
e2e_keys Escape
e2e_wait_for "EXIT=0"
[ "$(od -An -tx1 "$file" | tr -d ' \n')" = "0102c3a97e206768" ] || fail "file holds $(od -An -tx1 "$file")"
exit 0
