#!/usr/bin/env bash
# The real binary on sparse files past 4 GiB: the size line in hexadecimal, the offset
# column across 4 GiB after a go to, the Dec line kept within 64 bits, End on a 1 TiB file, and an edit saved past 4 GiB
# landing at its offset.
source "$(dirname "$0")/lib.sh"

d="$E2E_DIR"
truncate -s 6G "$d/six.bin"
printf '\xA0\xA1\xA2\xA3' | dd of="$d/six.bin" bs=1 seek=$((0xFFFFFFFE)) conv=notrunc status=none
e2e_start "'$QOB' '$d/six.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 180000000"
e2e_keys M-g
e2e_wait_for " Hex :"
# Past 4 GiB the Dec line refuses a digit that would take it past 2^64-1, so that both
# lines show one number.
# Up, once every digit is in, moves the cursor back to the Hex line.
e2e_keys Down 1 8 4 4 6 7 4 4 0 7 3 7 0 9 5 5 1 6 1 6 Up
e2e_wait_cursor 23,22
e2e_screen | grep -qx " Dec : 1844674407370955161" || fail "Dec line after 2^64 typed: $(e2e_screen | grep 'Dec :')"
e2e_screen | grep -qx " Hex : 1999999999999999" || fail "Hex line after 2^64 typed: $(e2e_screen | grep 'Hex :')"
e2e_keys Escape
e2e_wait_for "(G)oto File Offset"
e2e_keys M-g
e2e_wait_for " Hex :"
e2e_keys 1 0 0 0 0 0 0 0 1
e2e_wait_for " Dec : 4294967297"
e2e_keys Enter
e2e_wait_for "100000000-      A2 A3 00"
e2e_screen | grep -qF "FFFFFFF0-       00 00 00 00 00 00 00 00-00 00 00 00 00 00 A0 A1" || fail "line below 4 GiB"
# Edit the byte after A3 (the cursor is on 4 GiB + 1, A3) and save.
e2e_keys M-e Right 5 A M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for " Saved 1 byte to "
got="$(dd if="$d/six.bin" bs=1 skip=$((0x100000002)) count=1 status=none | od -An -tx1 | tr -d ' ')"
[ "$got" = 5a ] || fail "byte at 4 GiB + 2 is $got"
low="$(dd if="$d/six.bin" bs=1 skip=2 count=1 status=none | od -An -tx1 | tr -d ' ')"
[ "$low" = 00 ] || fail "byte at 2 changed to $low"
[ "$(stat -c %s "$d/six.bin")" = $((6 << 30)) ] || fail "length changed"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

truncate -s 1T "$d/tera.bin"
printf '\x7E' | dd of="$d/tera.bin" bs=1 seek=$(((1 << 40) - 1)) conv=notrunc status=none
e2e_start "'$QOB' '$d/tera.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 10000000000"
e2e_keys End
e2e_wait_for "FFFFFFFFF0-     00 00 00 00 00 00 00 00-00 00 00 00 00 00 00 7E"
e2e_keys Escape
e2e_wait_for "EXIT=0"
