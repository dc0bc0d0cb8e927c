#!/usr/bin/env bash
# A loop device over a sparse file, as root: qob opens it with the device's size, an
# edit saved lands in the backing file at its offset; while another program holds the
# device exclusively, and while it is mounted, the save refuses and keeps the change.
source "$(dirname "$0")/lib.sh"

d="$E2E_DIR"
img="$d/disk.img"
truncate -s 64M "$img"
printf 'QOB!' | dd of="$img" bs=1 seek=$((0x123450)) conv=notrunc status=none
dev="$(losetup -f --show "$img" 2>/dev/null)" || { echo "skipped: losetup refused"; exit 0; }
holder=""
cleanup_device() {
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    umount "$d/mnt" 2>/dev/null || true
    losetup -d "$dev" 2>/dev/null || true
    e2e_cleanup
}
trap cleanup_device EXIT

byte_of() { dd if="$1" bs=1 skip="$2" count=1 status=none | od -An -tx1 | tr -d ' '; }

e2e_start "'$QOB' '$dev'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 04000000-0067108864"
e2e_keys M-g
e2e_wait_for " Hex :"
e2e_keys 1 2 3 4 5 0 Enter
e2e_wait_for "123450-01193040 51 4F 42 21"
e2e_keys M-e 5 A M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for " Saved 1 byte to $dev."
[ "$(byte_of "$img" $((0x123450)))" = 5a ] || fail "backing file byte is $(byte_of "$img" $((0x123450)))"
[ "$(byte_of "$img" $((0x123451)))" = 4f ] || fail "the next byte changed"

# Held with O_EXCL by a second process: the save names the device as busy and keeps the list.
python3 -c "import os, time; fd = os.open('$dev', os.O_RDONLY | os.O_EXCL); open('$d/held', 'w').close(); time.sleep(600)" &
holder=$!
for _ in $(seq 1 100); do [ -e "$d/held" ] && break; sleep 0.05; done
e2e_keys 6 B M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "the device is in use"
e2e_keys x
e2e_wait_for "(G)oto File Offset"
[ "$(byte_of "$img" $((0x123451)))" = 4f ] || fail "a refused save wrote the device"
e2e_keys Left
e2e_wait_for "Byte Change" || fail "the change was dropped"
kill "$holder"; wait "$holder" 2>/dev/null || true; holder=""

# Mounted: the same refusal; unmounted again, the kept change saves.
if mkfs.ext2 -q -F "$dev" >/dev/null 2>&1 && mkdir -p "$d/mnt" && mount "$dev" "$d/mnt" 2>/dev/null; then
    e2e_keys M-s
    e2e_wait_for "Save Changes To File ?"
    e2e_keys y
    e2e_wait_for "the device is in use"
    e2e_keys x
    e2e_wait_for "(G)oto File Offset"
    umount "$d/mnt"
else
    echo "skipped the mounted case: mount refused"
fi
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for " Saved 1 byte to $dev."
[ "$(byte_of "$img" $((0x123451)))" = 6b ] || fail "the kept change was not saved: $(byte_of "$img" $((0x123451)))"
e2e_keys Escape
e2e_wait_for "EXIT=0"
