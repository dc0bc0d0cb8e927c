#!/usr/bin/env bash
# Edits bytes in both panes of the real program, saves with Alt+S and on the way out,
# and compares the file on disk byte for byte.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz!@' >"$file"
want="$E2E_DIR/want.bin"

expect_file() {
    if ! cmp -s "$file" "$want"; then
        echo "FAIL: $1" >&2
        cmp -l "$file" "$want" >&2 || true
        exit 1
    fi
}

# Hexadecimal field: 7A over 'A'; then the character field: 'Q' and '!' over 'B' and 'C'.
e2e_start "$QOB" "$file"
e2e_wait_for "Size : 00000040-0000000064"
e2e_keys M-e
e2e_keys 7
e2e_wait_for "Byte Change"
e2e_keys a
e2e_wait_for "7A 42 43"
e2e_keys M-m
e2e_keys Q '!'
e2e_wait_for "7A 51 21 44"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
printf 'zQ!DEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz!@' >"$want"
expect_file "Alt+S did not write the three bytes"
[ "$(stat -c %s "$file")" = 64 ] || { echo "FAIL: the length changed" >&2; exit 1; }

# Esc at the way-out question goes back to the editor with the edit kept; an edit
# declined on the way out leaves the file as it is.
e2e_keys '#'
e2e_wait_for "7A 51 21 23"
e2e_keys Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys Escape
e2e_wait_for "F1=Help"
e2e_dead && fail "Esc at the way-out question ended qob"
e2e_screen | grep -qF "7A 51 21 23" || fail "the edit is gone"
e2e_keys Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys n
e2e_wait_dead
expect_file "a declined save wrote the file"
tmux -L "$E2E_SOCKET" kill-server

# A read-only file: the stronger question, the bytes written, the mode as before.
chmod 0444 "$file"
e2e_start "$QOB" "$file"
e2e_wait_for "Size : 00000040-0000000064"
e2e_keys M-e End
e2e_keys 0 0
e2e_wait_for "Byte Change"
e2e_keys Escape
e2e_wait_for "File Has Read-Only Attribute ON, Save Changes Anyways ?"
e2e_keys Enter
e2e_wait_dead
printf 'zQ!DEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz!\0' >"$want"
expect_file "the save on the way out did not write the last byte"
[ "$(stat -c %a "$file")" = 444 ] || { echo "FAIL: mode is $(stat -c %a "$file")" >&2; exit 1; }
tmux -L "$E2E_SOCKET" kill-server

# Removed by another program before the save: said so, never created again, and the
# question comes back on the way out.
e2e_start "$QOB" "$file"
e2e_wait_for "Size : 00000040-0000000064"
e2e_keys M-e 1 2
e2e_wait_for "12 51 21"
rm -f "$file"
e2e_keys M-s
e2e_wait_for "Anyways ?"
e2e_keys y
e2e_wait_for "Save failed: the file was replaced or removed by another program."
e2e_wait_for "Changes are kept. Press Any Key To Continue."
e2e_keys Space
e2e_wait_for "F1=Help"
e2e_keys Escape
e2e_wait_for "Anyways ?"
e2e_keys y
e2e_wait_for "Save failed: the file was replaced or removed by another program."
e2e_keys Space
e2e_wait_for "Anyways ?"
e2e_keys n
e2e_wait_dead
[ ! -e "$file" ] || { echo "FAIL: the save created the removed file" >&2; exit 1; }

# tmux sometimes marks the pane dead without ever recording a status; a status it does
# record must be 0.
status=""
for i in $(seq 1 20); do
    status="$(e2e_exit_status)"
    [ -n "$status" ] && break
    sleep 0.05
done
[ -z "$status" ] || [ "$status" = 0 ] || { echo "FAIL: exit status $status" >&2; exit 1; }
exit 0
