#!/usr/bin/env bash
# Leaving with Esc fades the colours out and back in before the program ends with exit
# code 0; a key typed during the fade cuts it short. tmux shows 24-bit colours, so the
# dimmed blue of the frame can be seen on the way out.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 3000 /dev/zero > "$E2E_DIR/fade.bin"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

start_viewer() {
    e2e_start "cd '$E2E_DIR' && '$QOB' fade.bin; echo \"EXIT=\$?\"; exec sleep 600"
    e2e_wait_for "Filename : FADE.BIN"
}

# True when some cell shows the frame's blue background (0,0,170) part way to black.
dimmed_blue_shown() {
    tmux -L "$E2E_SOCKET" capture-pane -e -p -t main | grep -o '48;2;0;0;[0-9]*m' |
        grep -qE '48;2;0;0;([1-9]|[1-9][0-9]|1[0-6][0-9])m'
}

# The whole fade: 64 passes out and 64 back in, 10 ms each.
start_viewer
e2e_keys Escape
start=$(now_ms)
seen=0
for i in $(seq 1 100); do
    if dimmed_blue_shown; then seen=1; break; fi
    e2e_dead && break
    sleep 0.02
done
[ "$seen" = 1 ] || fail "the colours never dimmed after Esc"
e2e_wait_for "EXIT=0"
elapsed=$(( $(now_ms) - start ))
[ "$elapsed" -ge 1200 ] || fail "the full fade took only $elapsed ms"
e2e_stop

# A key during the fade-out ends it, and the fade back in makes no pass.
start_viewer
e2e_keys Escape
start=$(now_ms)
sleep 0.1
e2e_keys x
e2e_wait_for "EXIT=0"
elapsed=$(( $(now_ms) - start ))
# The full fade sleeps 1280 ms at the least, so anything well below that was cut short;
# the margin is for a loaded machine.
[ "$elapsed" -lt 1100 ] || fail "a key did not cut the fade short: $elapsed ms"
exit 0
