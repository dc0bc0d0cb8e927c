#!/usr/bin/env bash
# A search for a pattern with a masked byte in the real terminal: DE ?? BE EF typed on the
# Byte line, Alt+F's run through both matches to the end message, then Alt+N and Alt+P
# round the file from the last match, and a near-miss with another last byte never found.
source "$(dirname "$0")/lib.sh"

# 2000 dots with DE 01 BE EF at 100, DE 7F BE EF at 700, and DE 02 BE EE at 1500.
data="$E2E_DIR/data.bin"
head -c 2000 /dev/zero | tr '\0' '.' > "$data"
put() { printf "$2" | dd of="$data" bs=1 seek="$1" conv=notrunc status=none; }
put 100 '\xDE\x01\xBE\xEF'
put 700 '\xDE\x7F\xBE\xEF'
put 1500 '\xDE\x02\xBE\xEE'

e2e_start "'$QOB' '$data'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "(F)ind Byte(s)/Text"

e2e_keys M-f
e2e_wait_for "Search  Byte :"
e2e_keys -l 'DE??BEEF'
e2e_wait_for "Byte : DE ?? BE EF"
e2e_keys Enter
e2e_wait_for "Case-Sensitive [Y/N] :"
e2e_keys y
e2e_wait_for "Found :         1      Bytes :         4"
e2e_wait_for "2E 2E 2E 2E DE 01 BE EF-2E"
e2e_keys Enter
e2e_wait_for "Found :         2      Bytes :         8"
e2e_wait_for "000260-00000608"
e2e_keys Enter
e2e_wait_for "Press Any Key To Continue.           Found :         2      Bytes :         8"
e2e_keys x
e2e_wait_for "(F)ind Byte(s)/Text"

# From the last match: round to the first, on to the second, and back the other way.
e2e_keys M-n
e2e_wait_for " Search wrapped round to the start."
e2e_wait_cursor 28,8
e2e_keys M-n
e2e_wait_for "000210-00000528"
e2e_wait_cursor 52,12
e2e_keys M-p
e2e_wait_cursor 28,8
e2e_wait_for "(F)ind Byte(s)/Text"
e2e_keys M-p
e2e_wait_for " Search wrapped round to the end."
e2e_wait_for "000210-00000528"
e2e_wait_cursor 52,12
sleep 0.2
e2e_keys Escape
e2e_wait_for "EXIT=0"
