#!/usr/bin/env bash
# Blocks through the real terminal: a selection made with Alt+K and Shift with the
# arrows, copied to tmux's clipboard as hex and base64 (read back with show-buffer) and
# into a new file, pasted back with Alt+V and filled with Alt+L, each undone whole.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
printf 'ABCDEFGHIJKLMNOPabcdefghijklmnop' >"$file"


e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
tmux -L "$E2E_SOCKET" set -s set-clipboard on
e2e_wait_for "Size : 00000020-0000000032"

# Shift+Right starts a selection and moves; Alt+K ends it and starts another.
e2e_keys S-Right
e2e_wait_for " Selecting: move to extend; Alt+W copies, Alt+L fills; Esc ends."
e2e_keys Right
e2e_wait_gone " Selecting:"
e2e_wait_format '#{pane_title}' "qob: $file (32 bytes) @ 2, 3 bytes selected"
e2e_keys M-w
e2e_wait_for " Copy 3 bytes as (H)ex, (C) array, (B)ase64, or to a (F)ile?"
e2e_keys h
e2e_wait_for " Copied 3 bytes as hex (8 characters) to the clipboard."
e2e_wait_buffer "41 42 43"
e2e_keys M-w b
e2e_wait_for " Copied 3 bytes as base64 (4 characters) to the clipboard."
e2e_wait_buffer "QUJD"
# The twin of Alt+W, to a file.
e2e_keys S-F6 f
e2e_wait_for " Write 3 bytes to a new file:"
e2e_keys "$E2E_DIR/out.bin" Enter
e2e_wait_for " Wrote 3 bytes to "
[ "$(cat "$E2E_DIR/out.bin")" = ABC ] || fail "the file holds '$(cat "$E2E_DIR/out.bin")'"
e2e_keys M-w f "$E2E_DIR/out.bin" Enter
e2e_wait_for " Can't create $E2E_DIR/out.bin: File exists"

# Esc ends the selection and doesn't leave.
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: $file (32 bytes) @ 2"

# Paste on the second line, then undo it whole.
e2e_keys Down M-v
e2e_wait_for " Editing is off: Alt+E (F8) turns it on."
e2e_keys M-e M-v
e2e_wait_for "000010-00000016 61 62 41 42 43 66"
e2e_keys M-u
e2e_wait_for "000010-00000016 61 62 63 64 65 66"

# Shift+F5 (Alt+K's twin) selects, Alt+L fills it with 00 FF.
e2e_keys S-F5 Right Right Right M-l
e2e_wait_for "Fill    Byte :"
e2e_keys 0 0 f f Enter
e2e_wait_for "000010-00000016 61 62 00 FF 00 FF"
e2e_keys M-u
e2e_wait_for "000010-00000016 61 62 63 64 65 66"

e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: $file (32 bytes) @ 12"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
