#!/usr/bin/env bash
# Alt+X through the real terminal: each transform of a selection at odd offsets against
# Python's bytes after the save, then one Alt+U taking it back whole (saved again, the
# file is as it was); the refusals and the notes, Esc at each question and field.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
original="$E2E_DIR/original.bin"
python3 -c "import random, sys; random.seed(35); sys.stdout.buffer.write(random.randbytes(1024))" >"$file"
cp "$file" "$original"
first=5 last=260   # 256 bytes from 0x05 to 0x104

# Python's bytes for the transform given over the selection of the original file.
python_bytes() {
    python3 - "$original" "$E2E_DIR/want.bin" "$first" "$last" "$@" <<'PY'
import sys
src, out, first, last, kind = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
arg = sys.argv[6] if len(sys.argv) > 6 else None
data = bytearray(open(src, 'rb').read())
sel = data[first:last + 1]
if kind in ('xor', 'add', 'sub'):
    key = bytes.fromhex(arg)
    op = {'xor': lambda a, b: a ^ b, 'add': lambda a, b: (a + b) & 0xFF, 'sub': lambda a, b: (a - b) & 0xFF}[kind]
    sel = bytearray(op(b, key[i % len(key)]) for i, b in enumerate(sel))
elif kind == 'not':
    sel = bytearray(b ^ 0xFF for b in sel)
elif kind == 'rotate':
    n = int(arg) % 8
    sel = bytearray(((b << n) | (b >> (8 - n))) & 0xFF for b in sel)
elif kind == 'swap':
    g = int(arg)
    sel = bytearray(b for i in range(0, len(sel), g) for b in reversed(sel[i:i + g]))
elif kind == 'reverse':
    sel = sel[::-1]
data[first:last + 1] = sel
open(out, 'wb').write(data)
PY
}

save() {
    e2e_keys M-s
    e2e_wait_for "Save Changes To File ?"
    e2e_keys y
    e2e_wait_for " Saved "
}

# Keys after Alt+X; then the file saved against Python's, Alt+U, saved again against
# the original. The selection and the cursor stay through the transform and the save.
check_transform() {
    local what="$1"; shift
    python_bytes "$@"
    e2e_keys M-x
    e2e_wait_for " Transform: (X)or (A)dd (S)ubtract (N)ot (R)otate (B)yte swap re(V)erse?"
    e2e_keys "${keys[@]}"
    e2e_wait_gone " Transform:"
    e2e_wait_for "$(python3 -c "print(' '.join('%02X' % b for b in open('$E2E_DIR/want.bin','rb').read()[256:264]))")"
    save
    cmp -s "$file" "$E2E_DIR/want.bin" || fail "$what: the file is not Python's"
    e2e_wait_format '#{pane_title}' "qob: $file (1024 bytes) @ 104, 256 bytes selected"
    e2e_keys M-u
    e2e_wait_for "$(python3 -c "print(' '.join('%02X' % b for b in open('$original','rb').read()[256:264]))")"
    save
    cmp -s "$file" "$original" || fail "$what: one Alt+U did not take it back whole"
    # Alt+U put the cursor, and the selection's end with it, on the first byte it took
    # back: the end goes back to 0x104.
    e2e_keys M-g 1 0 4 Enter
    e2e_wait_format '#{pane_title}' "qob: $file (1024 bytes) @ 104, 256 bytes selected"
}

e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
# The refusals: no selection, editing off.
e2e_keys M-x
e2e_wait_for " Editing is off: Alt+E (F8) turns it on."
e2e_keys M-e M-x
e2e_wait_for " Nothing selected: Alt+K starts a selection."
e2e_keys M-g 5 Enter
e2e_wait_format '#{pane_title}' "qob: $file (1024 bytes) @ 5"
e2e_keys M-k M-g 1 0 4 Enter
e2e_wait_format '#{pane_title}' "qob: $file (1024 bytes) @ 104, 256 bytes selected"
e2e_wait_for "000100-00000256 "

keys=(x a 5 3 c 0 1 Enter); check_transform xor xor a53c01
keys=(a Down Q Enter); check_transform "add text" add 51
keys=(S 0 1 Enter); check_transform subtract sub 01
keys=(n); check_transform not not
keys=(r 3 Enter); check_transform "rotate left" rotate 3
keys=(R - 2 Enter); check_transform "rotate right" rotate -2
keys=(b 2); check_transform "swap 2" swap 2
keys=(b 4); check_transform "swap 4" swap 4
keys=(B 8); check_transform "swap 8" swap 8
keys=(v); check_transform reverse reverse

# Esc at the question, in the pattern field, in the bit count and at the swap question;
# a bit count out of range; nothing changes.
e2e_keys M-x
e2e_wait_for " Transform:"
e2e_keys Escape
e2e_wait_gone " Transform:"
e2e_keys M-x x
e2e_wait_for "Xor     Byte :"
e2e_keys Escape
e2e_wait_gone "Xor     Byte :"
e2e_keys M-x r
e2e_wait_for " Rotate each byte left by (bits, negative: right):"
e2e_keys 8 Enter
e2e_wait_for " The bit count is 1 to 7, or -1 to -7 to rotate right."
e2e_keys M-x r
e2e_wait_for " Rotate each byte left by (bits, negative: right):"
e2e_keys Escape
e2e_wait_gone " Rotate each"
e2e_keys M-x b
e2e_wait_for " Swap the byte order of each (2), (4) or (8) bytes?"
e2e_keys Escape
e2e_wait_gone " Swap the byte order"
# 257 bytes: no multiple of 4.
e2e_keys Right
e2e_wait_format '#{pane_title}' "qob: $file (1024 bytes) @ 105, 257 bytes selected"
e2e_keys M-x b 4
e2e_wait_for " The selection's 257 bytes are not a multiple of 4: nothing swapped."
cmp -s "$file" "$original" || fail "a refused transform changed the file"
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: $file (1024 bytes) @ 105"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# Read-only, and OTHER showing.
e2e_start "'$QOB' -r '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-k M-x
e2e_wait_for " Opened read-only (-r): editing is off."
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: $file (1024 bytes) @ 0"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
cp "$original" "$E2E_DIR/other.bin"
e2e_start "'$QOB' -d '$file' '$E2E_DIR/other.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-e M-k Right Tab
e2e_wait_for "OTHER.BIN"
e2e_keys M-x
e2e_wait_for " Showing OTHER (Tab): editing is off."
e2e_keys Tab
e2e_keys M-x n
e2e_wait_for "000000-00000000 $(python3 -c "d=open('$original','rb').read(); print('%02X %02X' % (d[0] ^ 0xFF, d[1] ^ 0xFF))")"
cmp -s "$file" "$original" || fail "the transform reached the file before a save"
e2e_stop
