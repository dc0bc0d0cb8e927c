#!/usr/bin/env bash
# Alt+W (F)ile through the real binary, its directory watched with inotify: NAME appears
# once, whole (no write to it after it has its name), and a write the disk refuses never
# puts a file under NAME at all. A copy too large for qob's own clipboard leaves Alt+V
# nothing to paste, never an older copy.
source "$(dirname "$0")/lib.sh"

command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 0; }
small="$E2E_DIR/small"
mkdir -p "$small"
if ! mount -t tmpfs -o size=256k qob-e2e "$small" 2>/dev/null; then
    echo "SKIP: can't mount a tmpfs"
    exit 0
fi

# Logs "EVENT name" for each create, write, move and delete in the directory given.
watch_dir() {
    python3 - "$1" "$2" <<'PY' &
import ctypes, os, struct, sys
libc = ctypes.CDLL(None, use_errno=True)
fd = libc.inotify_init()
# IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE
libc.inotify_add_watch(fd, sys.argv[1].encode(), 0x2 | 0x40 | 0x80 | 0x100 | 0x200)
names = {0x2: "MODIFY", 0x40: "MOVED_FROM", 0x80: "MOVED_TO", 0x100: "CREATE", 0x200: "DELETE"}
with open(sys.argv[2], "w", buffering=1) as log:
    log.write("READY\n")
    while True:
        data = os.read(fd, 65536)
        at = 0
        while at < len(data):
            _, mask, _, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16:at + 16 + length].rstrip(b"\0").decode()
            at += 16 + length
            for bit, word in names.items():
                if mask & bit:
                    log.write(f"{word} {name}\n")
PY
    watcher=$!
    for _ in $(seq 1 100); do grep -q READY "$2" 2>/dev/null && return 0; sleep 0.05; done
    fail "the watcher never started"
}
trap 'kill "${watcher:-0}" 2>/dev/null || true; umount -l "$small" 2>/dev/null || true; e2e_cleanup' EXIT

file="$E2E_DIR/data.bin"
head -c 17M /dev/urandom >"$file"
e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"

# A full disk: the write is refused and nothing ever had the name.
watch_dir "$small" "$E2E_DIR/small.log"
e2e_keys Home S-Right
e2e_wait_for " Selecting:"
e2e_keys M-g 8 0 0 0 0 Enter
e2e_wait_format '#{pane_title}' "qob: data.bin (17825792 bytes) @ 80000, 524289 bytes selected"
e2e_keys M-w f "$small/out.bin" Enter
e2e_wait_for " Can't write $small/out.bin: No space left on device"
sleep 0.2
[ ! -e "$small/out.bin" ] || fail "a partial file left under the name"
grep -q "out.bin" "$E2E_DIR/small.log" && fail "the name was used: $(cat "$E2E_DIR/small.log")"

# A whole 17 MiB written: the name comes once, after every byte, with no write after it.
kill "$watcher"
watch_dir "$E2E_DIR" "$E2E_DIR/big.log"
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: data.bin (17825792 bytes) @ 80000"
e2e_keys Home Home S-Right Right
e2e_wait_format '#{pane_title}' "qob: data.bin (17825792 bytes) @ 2, 3 bytes selected"
e2e_keys M-w h
e2e_wait_for " Copied 3 bytes as hex"
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: data.bin (17825792 bytes) @ 2"
e2e_keys Home Home M-k End End
e2e_wait_format '#{pane_title}' "qob: data.bin (17825792 bytes) @ 10FFFFF, 17825792 bytes selected"
e2e_keys M-w f "$E2E_DIR/big.bin" Enter
e2e_wait_for " Wrote 17825792 bytes to $E2E_DIR/big.bin."
cmp -s "$file" "$E2E_DIR/big.bin" || fail "big.bin differs from the file"
sleep 0.2
events="$(grep ' big.bin$' "$E2E_DIR/big.log" || true)"
[ "$events" = "CREATE big.bin" ] || fail "the name's events: $events"

# The copy of 17 MiB was too large to keep: Alt+V pastes neither it nor the 3 bytes.
e2e_keys Escape
e2e_wait_format '#{pane_title}' "qob: data.bin (17825792 bytes) @ 10FFFFF"
e2e_keys M-e Home Home M-v
e2e_wait_for " The last copy was over 16 MiB: Alt+V has nothing to paste."
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
