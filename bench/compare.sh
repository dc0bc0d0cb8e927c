#!/usr/bin/env bash
# Alt+D over two identical 1 GiB files of random bytes, in the page cache, to its
# " No differences.", against cmp of the same pair and against the read limit of both
# files on 4 threads, all in this run. Prints the best of five runs and the ratios
# (goal: at most 0.25x cmp and at most 1.1x the read limit).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
driver="$bench_dir/bench/compare_bench"
[ -x "$driver" ] || driver="$bench_dir/compare_bench"
limit="$bench_dir/bench/read_limit_bench"
[ -x "$limit" ] || limit="$bench_dir/read_limit_bench"
size_mib="${QOB_COMPARE_BENCH_MIB:-1024}"
work="$(mktemp -d "${TMPDIR:-/tmp}/qob-compare-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$work/a.bin"
cp "$work/a.bin" "$work/b.bin"
cat "$work/a.bin" "$work/b.bin" >/dev/null   # into the page cache

now_ns() { date +%s%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
smaller() { awk -v s="$1" -v b="$2" 'BEGIN { exit !(b == "" || s < b) }'; }

# Best wall time of five runs of a command, in seconds.
best_wall() {
    local best="" t0 t1 s i
    for i in 1 2 3 4 5; do
        t0=$(now_ns)
        "$@" >/dev/null
        t1=$(now_ns)
        s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')
        if smaller "$s" "$best"; then best="$s"; fi
    done
    echo "$best"
}

# The first word a driver prints is its own time; best of five.
best_printed() {
    local best="" s i line
    for i in 1 2 3 4 5; do
        line="$("$@")"
        case "$line" in *"No differences."*) ;; *) echo "FAIL: $*: $line" >&2; exit 1 ;; esac
        s="${line%% *}"
        if smaller "$s" "$best"; then best="$s"; fi
    done
    echo "$best"
}

limit_best() {
    local best="" s i
    for i in 1 2 3 4 5; do
        s="$("$limit" "$work/a.bin" 4 q "$work/b.bin" | cut -d' ' -f1)"
        if smaller "$s" "$best"; then best="$s"; fi
    done
    echo "$best"
}

qob=$(best_printed "$driver" "$work/a.bin" "$work/b.bin")
qob4=$(best_printed "$driver" "$work/a.bin" "$work/b.bin" 4)
cmp_s=$(best_wall cmp "$work/a.bin" "$work/b.bin")
limit_s=$(limit_best)
printf "%-22s %8s\n" "run (${size_mib} MiB x 2)" "seconds"
printf "%-22s %8s\n" "qob Alt+D" "$qob" "qob Alt+D, 4 threads" "$qob4" "cmp" "$cmp_s" "read limit, 4 threads" "$limit_s"
echo "qob/cmp $(ratio "$qob" "$cmp_s") (goal <= 0.25); qob/read limit $(ratio "$qob" "$limit_s") (goal <= 1.1);" \
    "on 4 threads: qob/cmp $(ratio "$qob4" "$cmp_s"), qob/read limit $(ratio "$qob4" "$limit_s")"
