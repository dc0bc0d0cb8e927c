#!/usr/bin/env bash
# A file that grows while qob shows it: End goes to the new end, and row 25, the window
# title and the go-to take the new length from then on.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/log.bin"
head -c 64 /dev/zero >"$file"
e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000040-0000000064"
e2e_wait_format '#{pane_title}' "qob: $file (64 bytes) @ 0"
head -c 4032 /dev/zero | tr '\0' 'A' >>"$file"
e2e_keys End
e2e_wait_for "Size : 00001000-0000004096"
e2e_keys End
e2e_wait_format '#{pane_title}' "qob: $file (4096 bytes) @ FFF"
e2e_keys Home Home M-g
e2e_wait_for " Hex :"
e2e_keys F F F F F Enter
e2e_wait_format '#{pane_title}' "qob: $file (4096 bytes) @ FFF"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# Grown while its last page shows: the go-to reaches the new bytes, and the length shown
# is the file's, not the end of the page read.
head -c 1000 /dev/zero >"$file"
e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 000003E8-0000001000"
e2e_keys End End
e2e_wait_format '#{pane_title}' "qob: $file (1000 bytes) @ 3E7"
head -c 5000 /dev/zero >>"$file"
e2e_keys M-g
e2e_wait_for " Hex :"
e2e_keys 1 5 0 0 Enter
e2e_wait_format '#{pane_title}' "qob: $file (6000 bytes) @ 1500"
e2e_wait_for "Size : 00001770-0000006000"

# Grown again, far, with a match half way: Alt+N shows it, and the length is the
# file's once more.
printf 'ZOB' | dd of="$file" bs=1 seek=$((32 << 20)) conv=notrunc status=none
truncate -s $((64 << 20)) "$file"
e2e_keys M-n
e2e_wait_for "Search  Byte :"
e2e_keys Down
e2e_keys -l ZOB
e2e_keys Enter
e2e_wait_for "Case-Sensitive [Y/N] :"
e2e_keys y
e2e_wait_format '#{pane_title}' "qob: $file (67108864 bytes) @ 2000000"
e2e_wait_for "Size : 04000000-0067108864"
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
