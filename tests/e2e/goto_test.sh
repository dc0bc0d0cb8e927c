#!/usr/bin/env bash
# Alt+G in the real binary: the number field takes 3E7 on the Hex line, and Enter shows
# the last byte of a 1000-byte file on the 11th line, with the cursor on its digits.
source "$(dirname "$0")/lib.sh"

head -c 1000 /dev/urandom >"$E2E_DIR/data.bin"
e2e_start "$QOB" "$E2E_DIR/data.bin"
e2e_wait_for "Filename :"

e2e_keys M-g
e2e_wait_for " Hex :"
e2e_keys 3 E 7
e2e_wait_for " Dec : 999"
e2e_keys Enter
e2e_wait_for "(G)oto File Offset"

row3="$(e2e_screen | sed -n 3p)"
case "$row3" in
    000340-00000832*) ;;
    *) echo "FAIL: row 3 is: $row3" >&2; exit 1 ;;
esac

# The cursor stands on the high digit of index 167: column 38, row 13 (0-based 37,12).
cursor=""
for i in $(seq 1 100); do
    cursor="$(e2e_cursor)"
    [ "$cursor" = "37,12" ] && break
    sleep 0.05
done
if [ "$cursor" != "37,12" ]; then
    echo "FAIL: cursor at $cursor, want 37,12" >&2
    e2e_screen >&2
    exit 1
fi

e2e_keys Escape
e2e_wait_dead
[ "$(e2e_exit_status)" = 0 ] || { echo "FAIL: exit status $(e2e_exit_status)" >&2; exit 1; }
