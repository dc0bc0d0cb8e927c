#!/usr/bin/env bash
# A search in the real terminal: Alt+F, the pattern typed on the Text line, the case
# question, a match, Esc at the match, Alt+R going on from it, Enter to the last match,
# and the end message with the totals; then the editor ends normally.
source "$(dirname "$0")/lib.sh"

# 2000 dots with NEEDLE at 100 (window 0), 700 (window 608) and 1500 (window 1216).
data="$E2E_DIR/data.bin"
head -c 2000 /dev/zero | tr '\0' '.' > "$data"
for at in 100 700 1500; do
    printf 'NEEDLE' | dd of="$data" bs=1 seek="$at" conv=notrunc status=none
done

e2e_start "'$QOB' '$data'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "(F)ind Byte(s)/Text"

e2e_keys M-f
e2e_wait_for "Search  Byte :"
e2e_keys Down
e2e_keys -l NEEDLE
e2e_wait_for "Text : NEEDLE"
e2e_keys Enter
e2e_wait_for "Case-Sensitive [Y/N] :"
e2e_keys y

e2e_wait_for "Found :         1      Bytes :         6"
e2e_wait_for "Press <ESC> To Stop Any Time."
e2e_wait_for "000000-00000000"
# Index 100 is on line 6 of the page, from position 4.
e2e_wait_for "2E 2E 2E 2E 4E 45 45 44-4C 45 2E"

e2e_keys Escape
e2e_wait_for "(R)estart Search"
sleep 0.2

e2e_keys M-r
e2e_wait_for "Found :         2      Bytes :        12"
e2e_wait_for "000260-00000608"
e2e_keys Enter
e2e_wait_for "Found :         3      Bytes :        18"
e2e_wait_for "0004C0-00001216"
e2e_keys Enter
e2e_wait_for "Press Any Key To Continue.           Found :         3      Bytes :        18"

e2e_keys x
e2e_wait_for "(R)estart Search"
# The page of the last match stays, the cursor on its first byte (index 284: line 17, position 12).
e2e_wait_for "0004C0-00001216"
for i in $(seq 1 100); do
    [ "$(e2e_cursor)" = "52,19" ] && break
    sleep 0.05
done
if [ "$(e2e_cursor)" != "52,19" ]; then
    echo "FAIL: cursor at $(e2e_cursor), expected 52,19" >&2
    e2e_screen >&2
    exit 1
fi

sleep 0.2
e2e_keys Escape
e2e_wait_for "EXIT=0"

# A /proc file has length 0 but bytes, which End reaches and the page shows: the search
# reads them too.
e2e_stop
e2e_start "'$QOB' /proc/self/maps; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "(F)ind Byte(s)/Text"
e2e_keys M-f
e2e_wait_for "Search  Byte :"
e2e_keys Down
e2e_keys -l r-xp
e2e_wait_for "Text : r-xp"
e2e_keys Enter
e2e_wait_for "Case-Sensitive [Y/N] :"
e2e_keys y
e2e_wait_for "Found :         1      Bytes :         4"
e2e_keys Escape
e2e_wait_for "(R)estart Search"
sleep 0.2
e2e_keys Escape
e2e_wait_for "EXIT=0"
