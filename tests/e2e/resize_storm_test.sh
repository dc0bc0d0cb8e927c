#!/usr/bin/env bash
# A storm of resizes while keys arrive: qob stays alive, ends up showing the right page
# with the cursor on the right byte, and leaves the terminal in cooked mode.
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

# 200 PageDowns and 200 Rights: page 64000, cursor on index 200 (row 15, column 41).
e2e_wait_for "00FA00-00064000"
e2e_wait_cursor 40,14
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_wait_format '#{alternate_on}' 0
grep -q -- ' icanon' <<<"$(e2e_screen)" || fail "terminal left without icanon"
exit 0
