#!/usr/bin/env bash
# The viewer's start-up and output, in a real terminal (tmux, 80x25, UTF-8):
#  - time to the first screen and resident memory for a 1 KiB file and for a sparse file
#    of 1 TiB, with less on the same files as the reference;
#  - the bytes the terminal receives for one cursor move, logged through script(1);
#  - the in-process figures of bench/viewer_bench (start-up, frame and move bytes).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
QOB="${QOB_BINARY:-$root/build/release/qob}"
runs="${QOB_BENCH_RUNS:-7}"
dir="$(mktemp -d)"
socket="qob-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

truncate -s 1T "$dir/big.bin"
head -c 1024 /dev/urandom > "$dir/small.bin"

now_us() { echo $(( $(date +%s%N) / 1000 )); }

new_session() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    socket="qob-bench-$$-$RANDOM"
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s main \
        -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=xterm-256color "cd '$dir' && exec $1"
}

# VmRSS in kB of the pane's process and its children (xxd and less for the reference).
tree_rss() {
    local top="$1" total=0 pid kb
    for pid in "$top" $(ps -o pid= --ppid "$top"); do
        kb="$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)"
        total=$((total + ${kb:-0}))
    done
    echo "$total"
}

# Starts cmd in a fresh 80x25 session and waits for marker on the screen; sets r_us to
# the microseconds that took and r_rss to the VmRSS in kB once the screen is up.
first_screen() {
    local cmd="$1" marker="$2" t0 t1 i
    t0=$(now_us)
    new_session "$cmd"
    for i in $(seq 1 5000); do
        if tmux -L "$socket" capture-pane -p -t main | grep -qF -- "$marker"; then break; fi
    done
    t1=$(now_us)
    r_us=$((t1 - t0))
    r_rss="$(tree_rss "$(tmux -L "$socket" display -p -t main '#{pane_pid}')")"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# Sets m_us (median time to the first screen) and m_rss, and prints them.
measure() {
    local label="$1" cmd="$2" marker="$3" times=()
    for _ in $(seq 1 "$runs"); do
        first_screen "$cmd" "$marker"
        times+=("$r_us")
    done
    m_us="$(printf '%s\n' "${times[@]}" | median)"
    m_rss="$r_rss"
    printf '%-30s first screen %7.1f ms (median of %d)   VmRSS %6d kB\n' "$label" \
        "$(echo "$m_us / 1000" | bc -l)" "$runs" "$m_rss"
}

ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

echo "-- time to first screen and memory (tmux 80x25); reference: xxd FILE | less"
measure "qob 1 KiB" "'$QOB' small.bin" "Filename : SMALL.BIN"
qob_small_us=$m_us qob_small_rss=$m_rss
measure "qob 1 TiB (sparse)" "'$QOB' big.bin" "Filename : BIG.BIN"
qob_big_us=$m_us qob_big_rss=$m_rss
measure "xxd | less 1 KiB" "sh -c 'xxd small.bin | less'" "00000000: "
ref_small_us=$m_us ref_small_rss=$m_rss
measure "xxd | less 1 TiB (sparse)" "sh -c 'xxd big.bin | less'" "00000000: "
ref_big_us=$m_us ref_big_rss=$m_rss
echo "ratio qob / reference: first screen 1 KiB $(ratio "$qob_small_us" "$ref_small_us"), 1 TiB $(ratio "$qob_big_us" "$ref_big_us");" \
    "VmRSS 1 KiB $(ratio "$qob_small_rss" "$ref_small_rss"), 1 TiB $(ratio "$qob_big_rss" "$ref_big_rss")"
echo "ratio 1 TiB / 1 KiB for qob: first screen $(ratio "$qob_big_us" "$qob_small_us"), VmRSS $(ratio "$qob_big_rss" "$qob_small_rss")"

echo "-- bytes sent to the terminal per cursor move (script(1) log of the real binary)"
log="$dir/out.log"
new_session "script -qfc \"'$QOB' small.bin\" '$log'"
# Waits for the log to stop growing (the frame is out), then prints its size.
settled_size() {
    local last=-1 size i
    for i in $(seq 1 400); do
        size=$(stat -c %s "$log" 2>/dev/null || echo 0)
        if [ "$size" = "$last" ] && [ "$size" -gt 0 ]; then echo "$size"; return; fi
        last=$size
        sleep 0.02
    done
    echo "$size"
}
for i in $(seq 1 200); do
    tmux -L "$socket" capture-pane -p -t main | grep -qF "Filename : SMALL.BIN" && break
    sleep 0.02
done
before=$(settled_size)
worst=0
total=0
moves=0
for key in Right Right Down Down Left Up Right Down; do
    tmux -L "$socket" send-keys -t main "$key"
    after=$(settled_size)
    bytes=$((after - before))
    before=$after
    total=$((total + bytes))
    moves=$((moves + 1))
    [ "$bytes" -gt "$worst" ] && worst=$bytes
    printf '  %-5s %3d bytes\n' "$key" "$bytes"
done
printf 'cursor move: %.1f bytes on average, %d at most (limit 64)\n' "$(echo "$total / $moves" | bc -l)" "$worst"
[ "$worst" -lt 64 ] || echo "OVER THE LIMIT: a cursor move costs $worst bytes"

echo "-- in-process (Google Benchmark)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
bench_bin="$(find "$bench_dir" -name viewer_bench -type f -perm -u+x 2>/dev/null | head -1)"
if [ -n "$bench_bin" ]; then
    "$bench_bin" --benchmark_min_time=0.2 2>/dev/null | grep -E "^BM_|^Benchmark"
else
    echo "viewer_bench not built (cmake --preset bench && cmake --build --preset bench)"
fi
