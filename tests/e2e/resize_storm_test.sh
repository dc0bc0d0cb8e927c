#!/usr/bin/env bash
# A storm of resizes while keys arrive: qob stays alive, ends up showing the page it is
# on, and leaves the terminal in cooked mode.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 100000 /dev/urandom > "$E2E_DIR/data.bin"
e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; stty -a; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"

sizes=("60 20" "80 25" "120 40" "79 25" "80 24" "200 60" "40 10" "80 25")
for round in $(seq 1 25); do
    for size in "${sizes[@]}"; do
        read -r x y <<<"$size"
        tmux -L "$E2E_SOCKET" resize-window -t main -x "$x" -y "$y"
        e2e_keys PageDown Right
    done
    e2e_dead && fail "qob ended in round $round"
done
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 25
e2e_wait_for "Filename : DATA.BIN"
# Let the keys still queued run out: the screen stops changing.
previous=""
for _ in $(seq 1 100); do
    current="$(e2e_screen)"
    [ "$current" = "$previous" ] && break
    previous="$current"
    sleep 0.1
done

# Keys typed while the terminal was too small were dropped, so the page reached depends
# on timing; whatever it is, the screen shows it: the bytes on every line are the file's
# bytes at the offset the line names.
python3 - "$E2E_DIR/data.bin" "$(e2e_screen)" <<'PY' || fail "the screen does not show the page qob is on"
import sys
data = open(sys.argv[1], 'rb').read()
lines = sys.argv[2].split('\n')
base = int(lines[2][:6], 16)
# A PageDown on a taller screen moves further, up to the file's end.
if base == 0 or base >= len(data):
    sys.exit(f"page {base:#x}: no PageDown got through, or the page lies past the file")
for n in range(20):
    line = lines[2 + n]
    offset = int(line[:6], 16)
    want = ' '.join(f'{b:02X}' for b in data[offset:offset + 16])
    got = line[16:63].replace('-', ' ')
    if offset != base + 16 * n or got != want:
        sys.exit(f"line {n}: {line[:63]!r}, file has {want!r} at {base + 16 * n:#x}")
PY
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_wait_format '#{alternate_on}' 0
grep -q -- ' icanon' <<<"$(e2e_screen)" || fail "terminal left without icanon"
exit 0
