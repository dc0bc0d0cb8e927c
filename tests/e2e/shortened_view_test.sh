#!/usr/bin/env bash
# A file another program cuts short while qob shows it: the page moved past the new end
# shows no byte in either pane (the cursor's cell included, which held a byte of the
# page before), and End goes back to the real last page.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c $((1 << 20)) /dev/zero | tr '\0' '`' > "$E2E_DIR/data.bin"
e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
e2e_keys M-g 8 0 0 0 Enter
e2e_wait_for "008000-00032768 60 60"
truncate -s 100 "$E2E_DIR/data.bin"

e2e_keys PageDown
e2e_wait_for "0080A0-00032928"
panes="$(e2e_screen | sed -n 3,22p | cut -c17-)"
if grep -q '[^ -]' <<<"$panes"; then fail "a byte shown past the end: $(grep -n '[^ -]' <<<"$panes" | head -3)"; fi

# The last page of 100 bytes starts at 0; the cursor, on index 0 of the empty page, stays
# there, on the first byte.
e2e_keys End
e2e_wait_for "000060-00000096 60 60 60 60"
e2e_wait_cursor 16,2
[ "$(e2e_screen | sed -n 9p)" = "000060-00000096 60 60 60 60            -                        \`\`\`\`" ] ||
    fail "row 9: $(e2e_screen | sed -n 9p)"
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
