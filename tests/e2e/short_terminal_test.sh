#!/usr/bin/env bash
# qob in a terminal of 80x24, the default of most terminal emulators: every screen
# shows whole but for the file-name row, whose name and size go into the window title
# (the old title comes back at the end). The help leaves out its blank fourth row.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
E2E_HEIGHT=24

for i in $(seq 0 3999); do printf 'A'; done > "$E2E_DIR/data.bin"
title() { tmux -L "$E2E_SOCKET" display -p -t main '#{pane_title}'; }
row() { sed -n "${1}p" <<<"$screen"; }
look() { screen="$(e2e_screen)"; }

e2e_start "printf '\\033]2;before\\007'; cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
look
[ "$(wc -l <<<"$screen")" = 24 ] || fail "not 24 rows"
[[ "$(row 1)" == "Offset          00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"* ]] || fail "row 1: $(row 1)"
[[ "$(row 2)" == "Hex.  -Dec."* ]] || fail "row 2: $(row 2)"
for n in $(seq 0 19); do
    offset=$((n * 16))
    want="$(printf '%06X-%08d 41' "$offset" "$offset")"
    [[ "$(row $((n + 3)))" == "$want"* ]] || fail "data line $n: $(row $((n + 3)))"
done
[[ "$(row 23)" == "Alt+ │ (G)oto File Offset"* ]] || fail "row 23: $(row 23)"
[[ "$(row 24)" == "     │ (F)ind Byte(s)/Text"*"F1=Help" ]] || fail "row 24: $(row 24)"
grep -q "Filename" <<<"$screen" && fail "the file-name row is shown"
e2e_wait_format '#{pane_title}' "qob: data.bin (4000 bytes) @ 0"
e2e_wait_cursor 16,2

# The title follows the cursor, in as many hexadecimal digits as its offset needs.
e2e_keys Right Down
e2e_wait_format '#{pane_title}' "qob: data.bin (4000 bytes) @ 11"
e2e_keys End End
e2e_wait_format '#{pane_title}' "qob: data.bin (4000 bytes) @ F9F"
e2e_keys M-g
e2e_wait_for " Hex :"
e2e_keys 1 2 3 Enter
e2e_wait_format '#{pane_title}' "qob: data.bin (4000 bytes) @ 123"
e2e_keys Home Home
e2e_wait_format '#{pane_title}' "qob: data.bin (4000 bytes) @ 0"

# The help: its frame whole, its fourth row (only the sides) left out, on both pages.
e2e_keys F1
e2e_wait_for "Press Any Key To Continue."
look
[[ "$(row 1)" == "┌─┤ QOB 1.25 ├"* ]] || fail "help row 1: $(row 1)"
[[ "$(row 3)" == *"Description"*"Key(s)"*"Explanation"* ]] || fail "help row 3: $(row 3)"
[[ "$(row 4)" == *"Cursor Movement"* ]] || fail "help row 4: $(row 4)"
[[ "$(row 22)" == *"Finds The Last Pattern"* ]] || fail "help row 22: $(row 22)"
[[ "$(row 24)" == "└┤ Press Any Key To Continue. ├"*"┤ PgDn: More Keys ├"*"┘" ]] || fail "help row 24: $(row 24)"
e2e_keys NPage
e2e_wait_for "PgUp: Back"
look
[[ "$(row 4)" == *"Backspace"* ]] || fail "second page row 4: $(row 4)"
[[ "$(row 5)" == *"Esc"*"F10"*"Leaves, Asking First With Changes"* ]] || fail "second page row 5: $(row 5)"
e2e_keys PPage
e2e_wait_for "PgDn: More Keys"
e2e_keys q
e2e_wait_for "F1=Help"
e2e_wait_cursor 16,2

# The go-to field: 320 in decimal shows the page with offset 320 on the cursor.
e2e_keys M-g
e2e_wait_for " Hex :"
e2e_keys Down 3 2 0
e2e_wait_for " Dec : 320"
e2e_screen | grep -q "^ Hex : 140$" || fail "go to: $(e2e_screen | tail -n 2)"
e2e_keys Enter
e2e_wait_for "000140-00000320"
e2e_wait_for "F1=Help"

# The search field, and its question.
e2e_keys M-f
e2e_wait_for "Search  Byte :"
look
[[ "$(row 24)" == "        Text :"* ]] || fail "search row 24: $(row 24)"
e2e_keys Down A A
e2e_wait_for "Text : AA"
e2e_keys Enter
e2e_wait_for " Case-Sensitive [Y/N] :"
e2e_wait_for " Press <ESC> To Abort."
e2e_keys Escape
e2e_wait_for "F1=Help"

# A change, and the save question on rows 23 and 24.
e2e_keys M-e 4 2
e2e_wait_for "000140-00000320 42 41"
e2e_keys M-s
e2e_wait_for " Save Changes To File ?"
e2e_wait_for " [Y/N/ENTER/ESC] :"
e2e_wait_cursor 19,23
e2e_keys n
e2e_wait_for "F1=Help"
e2e_keys M-a
e2e_wait_for "F1=Help"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_wait_format '#{pane_title}' "before"
e2e_stop

# The device-error box, raised by a save on a read-only mount (root only).
if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skipped the device-error box: needs root for a read-only mount"
    exit 0
fi
mkdir "$E2E_DIR/ro"
cp "$E2E_DIR/data.bin" "$E2E_DIR/ro/data.bin"
e2e_start "unshare -m sh -c \"mount --bind '$E2E_DIR/ro' '$E2E_DIR/ro' && mount -o remount,ro,bind '$E2E_DIR/ro' && cd '$E2E_DIR/ro' && '$QOB' data.bin\"; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-e 4 2
e2e_wait_for "000000-00000000 42 41"
e2e_keys M-s y
e2e_wait_for "ERROR : Disk Is Write-Protected"
look
[[ "$(row 7)" == *"╔══════════════════════════════════════╗"* ]] || fail "box row 7: $(row 7)"
[[ "$(row 17)" == *"║ Select :                             ║"* ]] || fail "box row 17: $(row 17)"
[[ "$(row 19)" == *"╚══════════════════════════════════════╝"* ]] || fail "box row 19: $(row 19)"
e2e_wait_cursor 31,16
# Abort fails the save and keeps the change; the box is gone.
e2e_keys a
e2e_wait_for "Press Any Key To Continue."
e2e_keys q
e2e_wait_for "F1=Help"
e2e_screen | grep -q "ERROR :" && fail "the box stayed"
e2e_screen | grep -q "^000000-00000000 42 41" || fail "the change is gone"
e2e_keys Escape
e2e_wait_for " Save Changes To File ?"
e2e_keys n
e2e_wait_for "EXIT=0"
cmp -s "$E2E_DIR/data.bin" "$E2E_DIR/ro/data.bin" || fail "the read-only file changed"
exit 0
