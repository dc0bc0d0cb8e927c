#!/usr/bin/env bash
# The file browser on a folder of 10,000 files (and a few folders): the time from Alt+B
# to the box drawn and waiting, best of five, against ls on the same folder in this run:
# ls -f (read the folder, no stat, no sort) and ls -l (stat every entry and sort).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
driver="$bench_dir/bench/browser_bench"
[ -x "$driver" ] || driver="$bench_dir/browser_bench"
count="${QOB_BROWSER_BENCH_FILES:-10000}"
work="$(mktemp -d "${TMPDIR:-/tmp}/qob-browser-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

folder="$work/many"
mkdir -p "$folder"
(cd "$folder" && for i in $(seq 1 20); do mkdir "dir$i"; done &&
    seq -f "file-%05g.bin" 1 "$count" | xargs truncate -s 1234)

now_ns() { date +%s%N; }

# Best wall time of five runs of a command, in milliseconds.
best_of_five() {
    local best="" t0 t1 ms i
    for i in 1 2 3 4 5; do
        t0=$(now_ns)
        "$@" >/dev/null
        t1=$(now_ns)
        ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')
        if [ -z "$best" ] || awk -v s="$ms" -v b="$best" 'BEGIN { exit !(s < b) }'; then best="$ms"; fi
    done
    echo "$best"
}

read -r qob_ms entries < <("$driver" "$folder/file-00001.bin" 5)
ls_f=$(best_of_five ls -f "$folder")
ls_l=$(best_of_five ls -l "$folder")
printf "%-22s %10s\n" "entries" "$entries"
printf "%-22s %10s\n" "qob Alt+B (ms)" "$qob_ms"
printf "%-22s %10s %8s\n" "ls -f (ms)" "$ls_f" "$(awk -v a="$qob_ms" -v b="$ls_f" 'BEGIN { printf "%.2f", a / b }')"
printf "%-22s %10s %8s\n" "ls -l (ms)" "$ls_l" "$(awk -v a="$qob_ms" -v b="$ls_l" 'BEGIN { printf "%.2f", a / b }')"
awk -v a="$qob_ms" 'BEGIN { exit !(a < 50) }' && echo "under 50 ms: yes" || echo "under 50 ms: NO"
