#!/usr/bin/env bash
# Block edits of any size through the real program: a 4 KiB fill, pastes of 100 KB from
# the terminal in both panes, Alt+V of a 1 MiB copy, each a pending run beside the change
# list, saved and checked byte for byte; typing stopped by the full list while a fill
# still works; undo and redo of a fill, typing inside a run, a run over entries, Alt+A
# and its undo, overlapping runs saved once each byte; the 256 MiB limit. The side panel
# (120 columns) tells the counts.
source "$(dirname "$0")/lib.sh"

E2E_WIDTH=120 E2E_HEIGHT=25
file="$E2E_DIR/data.bin"
orig="$E2E_DIR/orig.bin"
python3 -c "import random, sys; random.seed(7); sys.stdout.buffer.write(bytes(random.randrange(1, 256) for _ in range(1 << 21)))" >"$orig"
cp "$orig" "$file"
want="$E2E_DIR/want.bin"
cp "$orig" "$want"

# Puts bytes into the expected file: python's bytes literal at a hex offset.
expect_bytes() { python3 - "$want" "$1" "$2" <<'PY'
import sys
path, offset, value = sys.argv[1], int(sys.argv[2], 16), eval(sys.argv[3])
data = bytearray(open(path, 'rb').read())
data[offset:offset + len(value)] = value
open(path, 'wb').write(data)
PY
}
expect_file() {
    cmp -s "$file" "$want" || { cmp -l "$file" "$want" | head >&2 || true; fail "$1: the file is not as expected"; }
}
panel() { e2e_wait_for "$1"; }
# A paste too long for a command line, from a file.
paste_file() {
    tmux -L "$E2E_SOCKET" load-buffer "$1"
    tmux -L "$E2E_SOCKET" paste-buffer -p -r -t main
}
go_to() {
    e2e_keys M-g
    e2e_wait_for " Hex :"
    e2e_keys -l "$1"
    e2e_keys Enter
    e2e_wait_gone " Hex :"
}
save() {
    e2e_keys M-s
    e2e_wait_for "Save Changes To File ?"
    e2e_keys y
    e2e_wait_for " Saved $1 to "
}
end_selection() {
    e2e_keys Escape
    e2e_wait_gone "Length "
}
fill_with() {
    e2e_keys M-l
    e2e_wait_for "Fill    Byte :"
    e2e_keys -l "$1"
    e2e_keys Enter
    e2e_wait_gone "Fill    Byte :"
}

e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
panel "Runs   0, 0 bytes"
e2e_keys M-e

# 4096 bytes of 00 over a selection: one run, every byte in the changed look, the status
# on a byte of it; saved, the file differs only there.
go_to 1000
e2e_keys M-k
go_to 1FFF
e2e_wait_format '#{pane_title}' "qob: $file (2097152 bytes) @ 1FFF, 4096 bytes selected"
fill_with 00
panel "Runs   1, 4096 bytes"
panel "Changes 0/1000"
end_selection
e2e_wait_for "Byte Change"
old="$(od -An -tx1 -j 8191 -N1 "$orig" | tr -d ' ' | tr a-f A-F)"
e2e_wait_for "$old ---> 00"
save "4096 bytes"
panel "Runs   0, 0 bytes"
expect_bytes 1000 "bytes(4096)"
expect_file "the fill of 4096 bytes"

# Undo and redo of a 4 KiB fill of 5A: back to the file's bytes, then the fill again.
go_to 4000
e2e_keys M-k
go_to 4FFF
fill_with 5A
panel "Runs   1, 4096 bytes"
end_selection
e2e_wait_for "004FF0-00020464 5A 5A 5A 5A"
e2e_keys M-u
panel "Runs   0, 0 bytes"
e2e_wait_gone "004FF0-00020464 5A 5A 5A 5A"
e2e_keys M-y
panel "Runs   1, 4096 bytes"
e2e_wait_for "004000-00016384 5A 5A 5A 5A"

# Typing inside the run changes it and makes no entry; a run over typed entries takes
# them over, and its undo gives them back.
go_to 4FF0
e2e_keys 1 2
e2e_wait_for "004FF0-00020464 12 5A 5A 5A"
panel "Changes 0/1000"
go_to 5000
e2e_keys 3 4 5 6
panel "Changes 2/1000"
go_to 4FFF
e2e_keys M-k
go_to 5003
fill_with 77
end_selection
panel "Runs   2, 4101 bytes"
panel "Changes 0/1000"
e2e_wait_for "005000-00020480 77 77 77 77"
e2e_keys M-u
panel "Changes 2/1000"
e2e_wait_for "005000-00020480 34 56"
e2e_keys M-y
panel "Changes 0/1000"

# Alt+A throws runs and entries away as one step; one Alt+U brings all back.
go_to 6000
e2e_keys 9 9
panel "Changes 1/1000"
e2e_keys M-a
panel "Runs   0, 0 bytes"
panel "Changes 0/1000"
e2e_keys M-u
panel "Runs   2, 4101 bytes"
panel "Changes 1/1000"

# Overlapping runs: each byte saved once, with its newest value; the note counts them.
# The runs 4000-4FFF (5A, 4FF0 typed 12) and 4FFF-5003 (77) and the entry at 6000 make
# 4100 bytes (4FFF in both once) and 1 byte.
save "4101 bytes"
expect_bytes 4000 "b'\x5a' * 4096"
expect_bytes 4FF0 "b'\x12'"
expect_bytes 4FFF "b'\x77' * 5"
expect_bytes 6000 "b'\x99'"
expect_file "the overlapping runs"

# The full change list stops typing (the file holds no 00 byte: each of the 1000 is a
# change); a fill still works beside it.
go_to 10000
e2e_keys -l "$(printf '00%.0s' $(seq 1 1000))"
panel "Changes 1000/1000"
e2e_keys 4
e2e_wait_for "The change list is full"
e2e_keys Space
e2e_wait_gone "The change list is full"
go_to 20000
e2e_keys M-k
go_to 2003F
fill_with "ABCD"
end_selection
panel "Runs   1, 64 bytes"
panel "Changes 1000/1000"
save "1064 bytes"
expect_bytes 10000 "bytes(1000)"
expect_bytes 20000 "bytes.fromhex('ABCD') * 32"
expect_file "the full list and the fill"

# A paste of 100 KB as hex text in the hex pane, and as text in the character pane.
python3 - "$E2E_DIR" <<'PY'
import random, sys
random.seed(3)
open(sys.argv[1] + '/paste.hex', 'w').write(' '.join('%02x' % random.randrange(256) for _ in range(102400)))
open(sys.argv[1] + '/paste.txt', 'w').write(''.join(chr(random.randrange(0x20, 0x7f)) for _ in range(102400)))
PY
go_to 30000
paste_file "$E2E_DIR/paste.hex"
panel "Runs   1, 102400 bytes"
e2e_keys M-m
go_to 60000
paste_file "$E2E_DIR/paste.txt"
panel "Runs   2, 204800 bytes"
e2e_keys M-m
save "204800 bytes"
python3 - "$want" "$E2E_DIR" <<'PY'
import sys
path, folder = sys.argv[1:]
data = bytearray(open(path, 'rb').read())
data[0x30000:0x30000 + 102400] = bytes.fromhex(open(folder + '/paste.hex').read())
data[0x60000:0x60000 + 102400] = open(folder + '/paste.txt', 'rb').read()
open(path, 'wb').write(data)
PY
expect_file "the pastes of 100 KB"

# Alt+V of a 1 MiB copy: Alt+W copies the selection for Alt+V (the terminal's part cut
# at 1 MiB of text is no matter here), Alt+V writes it from the cursor on.
go_to 0
e2e_keys M-k
go_to FFFFF
e2e_wait_format '#{pane_title}' "qob: $file (2097152 bytes) @ FFFFF, 1048576 bytes selected"
e2e_keys M-w
e2e_wait_for "(H)ex, (C) array, (B)ase64, or to a (F)ile?"
e2e_keys b
e2e_wait_gone "(H)ex, (C) array"
end_selection
go_to 100000
e2e_keys M-v
panel "Runs   1, 1048576 bytes"
save "1048576 bytes"
python3 - "$want" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[0x100000:0x200000] = data[0:0x100000]
open(sys.argv[1], 'wb').write(data)
PY
expect_file "Alt+V of 1 MiB"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# Over the runs' limit: a fill of a 300 MiB file, and Alt+O over the same selection with
# -d, are refused at once with the note, and nothing changes.
big="$E2E_DIR/big.bin"
truncate -s 300M "$big"
other="$E2E_DIR/other.bin"
truncate -s 300M "$other"
printf 'x' | dd of="$other" bs=1 seek=1000 conv=notrunc status=none
e2e_start "'$QOB' -d '$big' '$other'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-e M-k
go_to 12BFFFFF
e2e_wait_format '#{pane_title}' "qob: $big vs $other @ 12BFFFFF, 314572800 bytes selected"
e2e_keys M-l
e2e_wait_for " That would make 300 MiB of pending runs; qob holds 256 MiB: save first."
panel "Runs   0, 0 bytes"
e2e_keys Right Left
e2e_wait_gone " That would make"
e2e_keys M-o
e2e_wait_for " That would make 300 MiB of pending runs; qob holds 256 MiB: save first."
panel "Runs   0, 0 bytes"
end_selection
e2e_keys Escape
e2e_wait_for "EXIT=0"
[ "$(stat -c %s "$big")" = 314572800 ] || fail "the big file's length changed"
exit 0
