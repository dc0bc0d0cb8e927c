#!/usr/bin/env bash
# Alt+C in the real binary: the box shows a typed expression's value live and the bytes
# at the cursor, Esc gives back the screen exactly, and Enter goes to the value.
source "$(dirname "$0")/lib.sh"

printf 'ABCDEFGH' >"$E2E_DIR/data.bin"
head -c 992 /dev/zero >>"$E2E_DIR/data.bin"
e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
before="$(e2e_screen)"

e2e_keys M-c
e2e_wait_for "Calculator: pos = cursor offset, len = file length"
e2e_wait_for "Bytes at 00000000 : 41 42 43 44 45 46 47 48"
e2e_screen | grep -q "u16   16961 " || fail "u16 little-endian of 41 42"
e2e_keys "len-0x10 * 2"
e2e_wait_for "Dec : 968"
e2e_wait_for "Hex : 3C8"
e2e_keys "/0"
e2e_wait_for "Error : division by zero"
e2e_keys Escape
for i in $(seq 1 200); do
    [ "$(e2e_screen)" = "$before" ] && break
    sleep 0.05
done
[ "$(e2e_screen)" = "$before" ] || fail "the screen after Esc differs from the screen before"
e2e_wait_cursor 16,2 || fail "cursor not back on the first byte"

# Enter goes to the value: 999, the last byte, on the 11th line of the page at 832.
e2e_keys M-c
e2e_wait_for "Calculator:"
e2e_keys "len - 1" Enter
e2e_wait_for "000340-00000832 "
e2e_wait_cursor 37,12 || fail "cursor not on index 167"

e2e_keys Escape
e2e_wait_for "EXIT=0"
