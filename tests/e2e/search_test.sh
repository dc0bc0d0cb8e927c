#!/usr/bin/env bash
# A search in the real terminal: Alt+F, the pattern typed on the Text line, the case
# question, a match, Esc at the match, Alt+R going on from it, Enter to the last match,
# and the end message with the totals; then the editor ends normally. Then Alt+N and
# Alt+P: the pattern asked for the first time, the next and the previous match from the
# cursor, the wrap round either way with its note, the pattern Alt+F gave, Not found,
# text typed as UTF-8, and Esc during a long search.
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

# Alt+N and Alt+P on the same file.
e2e_stop
e2e_start "'$QOB' '$data'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "(F)ind Byte(s)/Text"

# No pattern yet: the field and the case question, then the match after the cursor.
e2e_keys M-n
e2e_wait_for "Search  Byte :"
e2e_keys Down
e2e_keys -l needle
e2e_keys Enter
e2e_wait_for "Case-Sensitive [Y/N] :"
e2e_keys n
# 100 is at column 4 of line 6 on the page from 0.
e2e_wait_cursor 28,8
e2e_wait_for "(F)ind Byte(s)/Text"

# The page placed as the go-to places it: the match's line with ten lines above it.
e2e_keys M-n
e2e_wait_for "000210-00000528"
e2e_wait_cursor 52,12
e2e_keys M-n
e2e_wait_for "000530-00001328"
e2e_wait_cursor 52,12
e2e_keys M-n
e2e_wait_for " Search wrapped round to the start."
e2e_wait_cursor 28,8
# The next key puts the bar back and does what it does.
e2e_keys Right
e2e_wait_for "(F)ind Byte(s)/Text"
e2e_wait_cursor 31,8
e2e_keys M-p
e2e_wait_cursor 28,8
e2e_keys M-p
e2e_wait_for " Search wrapped round to the end."
e2e_wait_for "000530-00001328"
e2e_wait_cursor 52,12
e2e_keys M-p
e2e_wait_for "000210-00000528"
e2e_wait_for "(F)ind Byte(s)/Text"

# Alt+F's pattern is the last one given: Alt+N looks for it.
e2e_keys M-f
e2e_wait_for "Search  Byte :"
e2e_keys Down
e2e_keys -l XYZ
e2e_keys Enter
e2e_wait_for "Case-Sensitive [Y/N] :"
e2e_keys y
e2e_wait_for "Press Any Key To Continue."
e2e_keys x
e2e_wait_for "(F)ind Byte(s)/Text"
e2e_keys M-n
e2e_wait_for " Not found."
e2e_wait_for "000210-00000528"
e2e_wait_cursor 52,12
sleep 0.2
e2e_keys Escape
e2e_wait_for "EXIT=0"

# Text typed as UTF-8: é is C3 A9 on the Byte line and in the file, € is E2 82 AC.
e2e_stop
text="$E2E_DIR/text.bin"
printf 'abcdefgh' >"$text"
e2e_start "'$QOB' '$text'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00000008-0000000008"
e2e_keys M-f
e2e_wait_for "Search  Byte :"
e2e_keys Down
e2e_keys 'caf' 'é'
e2e_wait_for "Byte : 63 61 66 C3 A9"
e2e_keys Escape
e2e_wait_for "(F)ind Byte(s)/Text"
e2e_keys M-e M-m 'é' '€'
e2e_wait_for "C3 A9 E2 82 AC 66 67 68"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
e2e_keys Escape
e2e_wait_for "EXIT=0"
[ "$(od -An -tx1 "$text" | tr -d ' \n')" = "c3a9e282ac666768" ] || { echo "FAIL: file holds $(od -An -tx1 "$text")" >&2; exit 1; }

# A long search shows the bar, and Esc stops it with the cursor where it was.
e2e_stop
big="$E2E_DIR/big.bin"
truncate -s 64G "$big" 2>/dev/null || { echo "SKIP: no sparse 64 GiB file here"; exit 0; }
e2e_start "'$QOB' '$big'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "(F)ind Byte(s)/Text"
e2e_keys Down
e2e_keys M-n
e2e_wait_for "Search  Byte :"
e2e_keys 41
e2e_keys Enter
e2e_wait_for "Case-Sensitive [Y/N] :"
e2e_keys y
e2e_wait_for " Press <ESC> To Stop Any Time."
e2e_keys Escape
e2e_wait_for "(F)ind Byte(s)/Text"
e2e_wait_cursor 16,3
if e2e_screen | grep -qF "Not found."; then
    echo "FAIL: Esc said Not found" >&2
    exit 1
fi
sleep 0.2
e2e_keys Escape
e2e_wait_for "EXIT=0"
