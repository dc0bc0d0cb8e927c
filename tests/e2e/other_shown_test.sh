#!/usr/bin/env bash
# qob -d FILE OTHER through the real binary, where Tab shows OTHER's bytes: every command
# that would change FILE's pending bytes is refused meanwhile, Alt+W copies the bytes
# shown (OTHER's), OTHER's length is taken anew as another program changes it, and
# Alt+O past OTHER's end and a fill past a shortened FILE's end say why nothing happens.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/a.bin"
other="$E2E_DIR/b.bin"
printf 'ABCDEFGHIJKLMNOPabcdefghijklmnop0123456789abcdefQRSTUVWXYZqrstuv' >"$file"
printf 'xxxxyyyyxxxxyyyyxxxxyyyyxxxxyyyy' >"$other"
buffer() { tmux -L "$E2E_SOCKET" show-buffer 2>/dev/null || true; }
wait_buffer() {
    for _ in $(seq 1 100); do
        [ "$(buffer)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the clipboard holds '$(buffer)', not '$1'"
}
refused=" Showing OTHER (Tab): editing is off."
first_row="000000-00000000 50 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50"

e2e_start "cd '$E2E_DIR' && '$QOB' -d a.bin b.bin; echo \"EXIT=\$?\"; exec sleep 600"
tmux -L "$E2E_SOCKET" set -s set-clipboard on
e2e_wait_for "Filename : A.BIN"
# A change to lose (50 over 41), a copy to paste, editing on.
e2e_keys M-e 5 0 Home S-Right Right M-w h
e2e_wait_for " Copied 3 bytes as hex"
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin @ 2"

# OTHER shows: Alt+V, a terminal paste, Alt+L over a selection and Alt+A each refused.
e2e_keys Tab
e2e_wait_for "Filename : B.BIN"
e2e_keys Right M-v
e2e_wait_for "$refused"
e2e_keys Right
e2e_wait_gone "$refused"
e2e_paste "00 11"
e2e_wait_for "$refused"
e2e_keys S-Right
e2e_wait_for " Selecting:"
e2e_keys M-l
e2e_wait_for "$refused"
e2e_keys S-F1
e2e_wait_for "$refused"
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin @ 5"
e2e_keys M-a
e2e_wait_for "$refused"

# Alt+W copies OTHER's bytes, as shown, to the clipboard and to a file.
e2e_keys Home S-Right Right Right Right Right M-w h
e2e_wait_for " Copied 6 bytes as hex"
wait_buffer "78 78 78 78 79 79"
e2e_keys M-w f "$E2E_DIR/out.bin" Enter
e2e_wait_for " Wrote 6 bytes to "
[ "$(cat "$E2E_DIR/out.bin")" = xxxxyy ] || fail "the file holds '$(cat "$E2E_DIR/out.bin")'"
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin @ 5"
e2e_keys Tab
e2e_wait_for "Filename : A.BIN"
e2e_wait_for "$first_row"

# Alt+O on a byte past OTHER's end (0x28; OTHER has 32 bytes).
e2e_keys M-g 2 8 Enter
e2e_wait_cursor 40,4
e2e_keys M-o
e2e_wait_for " OTHER ends before the cursor: nothing to take."

# FILE cut short under a selection (0x20-0x3F): the fill is refused whole.
e2e_keys M-g 2 0 Enter S-End
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin @ 3F, 32 bytes selected"
truncate -s 48 "$file"
e2e_keys M-l
e2e_wait_for "Fill    Byte :"
e2e_keys 0 0 Enter
e2e_wait_for " The fill runs past the end of the file."

e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin @ 3F"
e2e_keys Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys n
e2e_wait_for "EXIT=0"
e2e_stop

# OTHER, a copy of FILE, grows by 100 bytes: Alt+D says so, and the size Tab shows
# follows it, and follows it again at the next scan.
head -c 64 /dev/urandom >"$file"
cp "$file" "$other"
e2e_start "cd '$E2E_DIR' && '$QOB' -d a.bin b.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : A.BIN"
e2e_keys M-d
e2e_wait_for " No differences."
printf '%0100d' 0 >>"$other"
e2e_keys M-d
e2e_wait_for " No differences; OTHER is 100 bytes longer."
e2e_keys Tab
e2e_wait_for "Size : 000000A4-0000000164"
printf '%016d' 0 >>"$other"
e2e_keys M-d
e2e_wait_for "Size : 000000B4-0000000180"
e2e_keys Tab
e2e_wait_for "Size : 00000040-0000000064"
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
