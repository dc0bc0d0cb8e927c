#!/usr/bin/env bash
# Alt+H through the real terminal: every value of the box against Python's (hashlib,
# zlib, plain code for CRC-32C and CRC-16) over a random 1 MiB file, the whole of it and
# a selection at odd offsets, with a pending change, over 1 and 0 bytes; Enter and L
# copy to tmux's clipboard (set-clipboard on) and into qob's own, pasted with Alt+V and
# saved; Esc mid-pass over a large sparse file.
source "$(dirname "$0")/lib.sh"

buffer() { tmux -L "$E2E_SOCKET" show-buffer 2>/dev/null || true; }
wait_buffer() {
    for _ in $(seq 1 100); do
        [ "$(buffer)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the clipboard holds '$(buffer)', not '$1'"
}

# The box's value rows as Python makes them for LENGTH bytes of FILE from OFFSET on,
# with the byte at CHANGED (when given) xor 0xFF, one row a line as the box shows it.
expected() {
    python3 - "$@" <<'PY'
import hashlib, sys, zlib
path, offset, length = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = bytearray(open(path, 'rb').read()[offset:offset + length])
if len(sys.argv) > 4:
    data[int(sys.argv[4]) - offset] ^= 0xFF
def table(poly, reflected, width):
    t = []
    for b in range(256):
        c = b if reflected else b << (width - 8)
        for _ in range(8):
            if reflected:
                c = (c >> 1) ^ poly if c & 1 else c >> 1
            else:
                c = ((c << 1) ^ poly) if c & (1 << (width - 1)) else c << 1
        t.append(c & ((1 << width) - 1))
    return t
t32c, t16 = table(0x82F63B78, True, 32), table(0x1021, False, 16)
c = 0xFFFFFFFF
for b in data:
    c = (c >> 8) ^ t32c[(c ^ b) & 0xFF]
c16 = 0xFFFF
for b in data:
    c16 = ((c16 << 8) & 0xFFFF) ^ t16[(c16 >> 8) ^ b]
s = sum(data)
sha512 = hashlib.sha512(data).hexdigest()
for row in ['%08X' % zlib.crc32(data), '%08X  (Castagnoli)' % (c ^ 0xFFFFFFFF), '%04X  (CCITT-FALSE)' % c16,
            '%08X' % zlib.adler32(data), '%02X' % (s & 0xFF), '%04X' % (s & 0xFFFF), '%08X' % (s & 0xFFFFFFFF),
            hashlib.md5(data).hexdigest(), hashlib.sha1(data).hexdigest(), hashlib.sha256(data).hexdigest(),
            sha512[:64], sha512[64:]]:
    print(row)
PY
}

# The box's value rows on the screen: rows 5-16, from column 14 to the frame.
shown_values() {
    e2e_screen | python3 -c '
import sys
rows = sys.stdin.read().split("\n")
for row in rows[4:16]:
    print(row[13:77].rstrip())'
}

labels_ok() {
    e2e_screen | python3 -c '
import sys
rows = sys.stdin.read().split("\n")
labels = ["CRC-32", "CRC-32C", "CRC-16", "Adler-32", "Sum-8", "Sum-16", "Sum-32", "MD5", "SHA-1", "SHA-256", "SHA-512", ""]
sys.exit(0 if [r[4:13].strip() for r in rows[4:16]] == labels else 1)' || fail "the labels are not where they belong"
}

check_box() {
    local title="$1"; shift
    e2e_wait_for "$title"
    e2e_wait_for " Up/Down: choose   Enter: copy   L: copy little-endian   Esc: close "
    e2e_wait_for "Adler-32 "
    labels_ok
    local want got
    want="$(expected "$@")"
    for _ in $(seq 1 100); do
        got="$(shown_values)"
        [ "$got" = "$want" ] && return 0
        sleep 0.05
    done
    fail "the box shows
$got
where Python says
$want"
}

file="$E2E_DIR/random.bin"
python3 -c "import random, sys; random.seed(34); sys.stdout.buffer.write(random.randbytes(1 << 20))" >"$file"
e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
tmux -L "$E2E_SOCKET" set -s set-clipboard on
e2e_wait_for "F1=Help"

# The whole file, then a selection from 0x11 to 0xF3457 (odd at both ends).
e2e_keys M-h
check_box " File 00000000-000FFFFF, 1048576 bytes " "$file" 0 1048576
e2e_keys Escape
e2e_wait_gone "Adler-32"
e2e_keys M-g 1 1 Enter M-k M-g F 3 4 5 7 Enter
e2e_wait_format '#{pane_title}' "qob: $file (1048576 bytes) @ F3457, 996423 bytes selected"
e2e_keys M-h
check_box " Selection 00000011-000F3457, 996423 bytes " "$file" 17 996423

# Enter copies CRC-32 big-endian, L little-endian; SHA-512 is its 128 digits, and
# other keys do nothing. The box stays open.
crc="$(expected "$file" 17 996423 | head -1)"
e2e_keys Enter
e2e_wait_for " Copied CRC-32 (4 bytes) to the clipboard."
wait_buffer "$crc"
e2e_keys l
e2e_wait_for " Copied CRC-32 (4 bytes, little-endian) to the clipboard."
wait_buffer "${crc:6:2}${crc:4:2}${crc:2:2}${crc:0:2}"
e2e_keys Down Down Down Down Down Down Down Down Down Down Down Down x L
e2e_wait_for " Copied SHA-512 (64 bytes) to the clipboard."
wait_buffer "$(expected "$file" 17 996423 | tail -2 | tr -d '\n')"
e2e_keys Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Enter
e2e_wait_for " Copied CRC-32 (4 bytes) to the clipboard."
e2e_keys Up Up Up Up Up Up Up Down Down Down Down Enter
e2e_wait_for " Copied Sum-8 (1 byte) to the clipboard."
e2e_keys Up Up Up Up l
e2e_wait_for " Copied CRC-32 (4 bytes, little-endian) to the clipboard."
e2e_keys Escape
e2e_wait_gone "Adler-32"
e2e_wait_format '#{pane_title}' "qob: $file (1048576 bytes) @ F3457, 996423 bytes selected"

# Alt+V writes the little-endian bytes at offset 0; saved, the file holds them there.
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: $file (1048576 bytes) @ F3457"
e2e_keys M-g 0 Enter
e2e_wait_format '#{pane_title}' "qob: $file (1048576 bytes) @ 0"
e2e_keys M-e M-v
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
got="$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n' | tr a-f A-F)"
[ "$got" = "${crc:6:2}${crc:4:2}${crc:2:2}${crc:0:2}" ] || fail "the file begins with $got"

# A pending change at 0x100 (FF xor its byte, typed), the whole file over it.
old="$(python3 -c "print('%02X' % (open('$file','rb').read()[256] ^ 0xFF))")"
e2e_keys M-g 1 0 0 Enter "${old:0:1}" "${old:1:1}"
e2e_keys M-h
check_box " File 00000000-000FFFFF, 1048576 bytes " "$file" 0 1048576 256
e2e_keys Escape
e2e_wait_gone "Adler-32"
e2e_keys M-u
e2e_wait_for "000100-00000256 $(python3 -c "print('%02X' % open('$file','rb').read()[256])")"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# One byte, selected; then an empty file.
printf 'Q' >"$E2E_DIR/one.bin"
e2e_start "'$QOB' '$E2E_DIR/one.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-k M-h
check_box " Selection 00000000-00000000, 1 byte " "$E2E_DIR/one.bin" 0 1
e2e_keys Escape
e2e_wait_gone "Adler-32"
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: $E2E_DIR/one.bin (1 byte) @ 0"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
# With -d and OTHER shown (Tab), the values are still FILE's.
printf 'R' >"$E2E_DIR/other.bin"
e2e_start "'$QOB' -d '$E2E_DIR/one.bin' '$E2E_DIR/other.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys Tab
e2e_wait_for "OTHER.BIN"
e2e_keys M-h
check_box " File 00000000-00000000, 1 byte " "$E2E_DIR/one.bin" 0 1
e2e_keys Escape
e2e_wait_gone "Adler-32"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
: >"$E2E_DIR/empty.bin"
e2e_start "'$QOB' '$E2E_DIR/empty.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-h
check_box " File, 0 bytes " "$E2E_DIR/empty.bin" 0 0
e2e_keys Escape
e2e_wait_gone "Adler-32"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# Esc mid-pass over 64 GiB of holes: the bar and its note after half a second, then the
# box gone, no value shown.
sparse="$E2E_DIR/sparse.bin"
truncate -s 64G "$sparse"
e2e_start "'$QOB' '$sparse'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
e2e_keys M-h
e2e_wait_for " File 00000000-FFFFFFFFF, 68719476736 bytes "
e2e_wait_for " Press <ESC> To Stop Any Time."
e2e_keys Escape
e2e_wait_for " Stopped: no checksums shown."
e2e_wait_gone "Adler-32"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
