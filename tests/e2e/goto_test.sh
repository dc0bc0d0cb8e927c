#!/usr/bin/env bash
# Alt+G in the real binary: the number field takes 3E7 on the Hex line, and Enter shows
# the last byte of a 1000-byte file on the 11th line, with the cursor on its digits; a
# typed offset always moves there, and Esc or an empty field leave the cursor.
source "$(dirname "$0")/lib.sh"

head -c 1000 /dev/urandom >"$E2E_DIR/data.bin"
e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"

e2e_keys M-g
e2e_wait_for " Hex :"
e2e_keys 3 E 7
e2e_wait_for " Dec : 999"
e2e_keys Enter
e2e_wait_for "(G)oto File Offset"

# Page 832 (0x340): the last byte, index 167, is on the 11th line of the page.
row3="$(e2e_screen | sed -n 3p)"
[[ "$row3" == "000340-00000832 "* ]] || fail "row 3: $row3"
# The cursor stands on its high digit: column 38, row 13 (0-based 37,12).
e2e_wait_cursor 37,12 || fail "cursor not on index 167"

# The page's own first offset typed is a target as any other: the cursor goes onto it.
e2e_keys M-g 3 4 0 Enter
e2e_wait_for "0002A0-00000672 "
e2e_wait_cursor 16,12
# From 0x50 on the first page, 0 goes to offset 0; an empty field and Esc stay.
e2e_keys M-g 5 0 Enter
e2e_wait_cursor 16,7
e2e_keys M-g 0 Enter
e2e_wait_cursor 16,2
e2e_keys M-g 5 0 Enter
e2e_wait_cursor 16,7
e2e_keys M-g Enter
e2e_wait_for "(G)oto File Offset"
e2e_keys M-g 0
e2e_wait_for " Dec : 0"
e2e_keys Escape
e2e_wait_for "(G)oto File Offset"
e2e_wait_cursor 16,7

e2e_keys Escape
e2e_wait_for "EXIT=0"
