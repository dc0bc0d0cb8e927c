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
exit 0
