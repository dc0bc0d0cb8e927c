#!/usr/bin/env bash
# Saving pending runs against real faults: a full small tmpfs (Abort keeps every run and
# entry pending; with space freed a later save, or Retry in the box, writes exactly the
# edits), a file shortened under a run (refused, nothing written), a read-only mode put
# back; and Alt+O over a 10 KB run of difference with -d, saved byte for byte.
source "$(dirname "$0")/lib.sh"

E2E_WIDTH=120 E2E_HEIGHT=25
small="$E2E_DIR/small"
mkdir -p "$small"
if ! mount -t tmpfs -o size=256k qob-e2e "$small" 2>/dev/null; then
    echo "SKIP: can't mount a tmpfs"
    exit 0
fi
trap 'umount -l "$small" 2>/dev/null || true; e2e_cleanup' EXIT
if ! setpriv --inh-caps=-dac_override,-fsetid --bounding-set=-dac_override,-fsetid true 2>/dev/null; then
    echo "SKIP: can't drop capabilities"
    exit 0
fi
as_user="setpriv --inh-caps=-dac_override,-fsetid --bounding-set=-dac_override,-fsetid"

go_to() {
    e2e_keys M-g
    e2e_wait_for " Hex :"
    e2e_keys -l "$1"
    e2e_keys Enter
    e2e_wait_gone " Hex :"
}
end_selection() {
    e2e_keys Escape
    e2e_wait_gone "Length "
}
# Fills from..to (hex offsets) with the pattern given.
fill_range() {
    go_to "$1"
    e2e_keys M-k
    go_to "$2"
    e2e_keys M-l
    e2e_wait_for "Fill    Byte :"
    e2e_keys -l "$3"
    e2e_keys Enter
    e2e_wait_gone "Fill    Byte :"
    end_selection
}
start_qob() {
    e2e_start "cd '$E2E_DIR' && $as_user '$QOB' $1; echo \"EXIT=\$?\"; exec sleep 600"
    e2e_wait_for "Filename : "
}
expect_mode() {
    [ "$(stat -c %a "$1")" = "$2" ] || fail "$3: mode is $(stat -c %a "$1"), not $2"
}
expect_same() {
    cmp -s "$1" "$2" || { cmp -l "$1" "$2" | head >&2 || true; fail "$3"; }
}

# A sparse 1 MiB file on a full disk: its first 16 bytes are data, the holes need blocks
# the disk no longer has. Edits: a run over the data (written first), a 64 KiB run over
# holes, and a typed entry; the expected file beside.
make_full_disk_file() {
    rm -f "$small/filler" "$small/data.bin"
    printf 'aaaaaaaaaaaaaaaa' >"$small/data.bin"
    truncate -s 1M "$small/data.bin"
    cp "$small/data.bin" "$E2E_DIR/old.bin"
    python3 - "$E2E_DIR/old.bin" "$E2E_DIR/want.bin" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[0:8] = b'\x11' * 8
data[0x80000:0x90000] = b'\x22' * 0x10000
data[0xC] = 0x33
open(sys.argv[2], 'wb').write(data)
PY
    chmod "$1" "$small/data.bin"
    head -c 1M /dev/zero >"$small/filler" 2>/dev/null || true
}
edit_full_disk_file() {
    e2e_keys M-e
    fill_range 0 7 11
    fill_range 80000 8FFFF 22
    go_to C
    e2e_keys 3 3
    e2e_wait_for "Changes 1/1000"
    e2e_wait_for "Runs   2, 65544 bytes"
    e2e_keys M-s
    e2e_wait_for "Save Changes"
    e2e_keys y
    e2e_wait_for "ERROR : Insufficient Disk Space"
}

# Abort: the save fails, every run and entry stays pending, the mode is back; with space
# freed the next save writes exactly the edits.
make_full_disk_file 444
start_qob "'$small/data.bin'"
edit_full_disk_file
e2e_keys a
e2e_wait_for "Save failed while writing the file: No space left on device."
e2e_wait_for "Changes are kept; some may be in the file already."
expect_mode "$small/data.bin" 444 "Abort in the box"
e2e_keys Space
e2e_wait_for "F1=Help"
e2e_wait_for "Runs   2, 65544 bytes"
e2e_wait_for "Changes 1/1000"
rm -f "$small/filler"
e2e_keys M-s
e2e_wait_for "Anyways ?"
e2e_keys y
e2e_wait_for " Saved 65545 bytes to "
e2e_wait_for "Runs   0, 0 bytes"
expect_mode "$small/data.bin" 444 "the save after Abort"
expect_same "$small/data.bin" "$E2E_DIR/want.bin" "the save after Abort"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# Retry once space is freed goes on and writes exactly the edits.
make_full_disk_file 644
start_qob "'$small/data.bin'"
edit_full_disk_file
rm -f "$small/filler"
e2e_keys r
e2e_wait_for " Saved 65545 bytes to "
expect_same "$small/data.bin" "$E2E_DIR/want.bin" "Retry"
expect_mode "$small/data.bin" 644 "Retry"
e2e_stop

# Shortened by another program so that a run ends past its end: refused, nothing
# written, the runs kept.
file="$E2E_DIR/data.bin"
head -c 65536 /dev/urandom >"$file"
start_qob "'$file'"
e2e_keys M-e
fill_range F000 FFFF 00
e2e_wait_for "Runs   1, 4096 bytes"
truncate -s 62000 "$file"
cp "$file" "$E2E_DIR/cut.bin"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "Save failed: the file is shorter now than when it was opened."
e2e_wait_for "Changes are kept. Press Any Key To Continue."
expect_same "$file" "$E2E_DIR/cut.bin" "the shortened file"
e2e_keys Space
e2e_wait_for "Runs   1, 4096 bytes"
e2e_stop

# A read-only file: the stronger question, the run written, the mode put back.
head -c 65536 /dev/urandom >"$file"
chmod 444 "$file"
start_qob "'$file'"
e2e_keys M-e
fill_range 100 10FF AB
e2e_keys M-s
e2e_wait_for "File Has Read-Only Attribute ON, Save Changes Anyways ?"
e2e_keys y
e2e_wait_for " Saved 4096 bytes to "
expect_mode "$file" 444 "the read-only file"
[ "$(stat -c %s "$file")" = 65536 ] || fail "the length changed"
[ "$(od -v -An -tx1 -j 256 -N4096 "$file" | tr -d ' \n' | tr -d 'ab')" = "" ] || fail "the fill is not in the file"
e2e_stop

# Alt+O over a 10 KB run of difference: OTHER's bytes, saved byte for byte.
chmod 644 "$file"
other="$E2E_DIR/other.bin"
python3 - "$file" "$other" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[0x4000:0x4000 + 10240] = bytes(b ^ 0xFF for b in data[0x4000:0x4000 + 10240])
open(sys.argv[2], 'wb').write(data)
PY
start_qob "-d '$file' '$other'"
e2e_keys M-e
go_to 5000
e2e_keys M-o
e2e_wait_for "Runs   1, 10240 bytes"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for " Saved 10240 bytes to "
expect_same "$file" "$other" "Alt+O's run saved"
e2e_stop
exit 0
