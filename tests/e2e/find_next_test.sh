#!/usr/bin/env bash
# Alt+N and Alt+P in the real terminal: the pattern asked for the first time, the next
# and the previous match from the cursor, the wrap round either way with its note, the
# pattern Alt+F gave, Not found, Esc during a long search, and text typed as UTF-8.
source "$(dirname "$0")/lib.sh"

# 2000 dots with NEEDLE at 100, 700 and 1500.
data="$E2E_DIR/data.bin"
head -c 2000 /dev/zero | tr '\0' '.' > "$data"
for at in 100 700 1500; do
    printf 'NEEDLE' | dd of="$data" bs=1 seek="$at" conv=notrunc status=none
done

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
exit 0
