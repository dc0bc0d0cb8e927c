#!/usr/bin/env bash
# The window title names the file as its row 25 does, in words a reader can take as
# they stand: "1 byte" for a file of one, and a bidirectional control in the name shows
# as '?' instead of turning the rest of the title around. An empty file's cursor shows
# no byte in either pane.
source "$(dirname "$0")/lib.sh"

name="$E2E_DIR/$(printf 'ab\u202Ecd\u2067.bin')"
printf 'A' >"$name"
e2e_start "'$QOB' '$name'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000001-0000000001"
e2e_wait_format '#{pane_title}' "qob: $E2E_DIR/ab?cd?.bin (1 byte) @ 0"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

: >"$E2E_DIR/empty.bin"
e2e_start "'$QOB' '$E2E_DIR/empty.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000000-0000000000"
e2e_wait_format '#{pane_title}' "qob: $E2E_DIR/empty.bin (0 bytes) @ 0"
line="000000-00000000                        -"
# Into the character pane (the cursor on its first cell) and back to the hex pane.
for cursor in 64,2 16,2; do
    e2e_keys M-m
    e2e_wait_cursor "$cursor"
    [ "$(e2e_screen | sed -n 3p)" = "$line" ] || fail "with the cursor at $cursor the empty page shows: $(e2e_screen | sed -n 3p)"
done
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
