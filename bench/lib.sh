# Helpers the bench scripts source: where the drivers are, wall times, medians and
# ratios, a cached file of random bytes, and the medians of a Google Benchmark run.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"

# The path of a benchmark driver, wherever the bench build put it.
bench_binary() {
    if [ -x "$bench_dir/bench/$1" ]; then echo "$bench_dir/bench/$1"; else echo "$bench_dir/$1"; fi
}

now_ns() { date +%s%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The median and the 90th percentile (nearest rank) of the numbers on stdin.
median_p90() { sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); p = int(NR * 0.9 + 0.999); printf "%s %s", v[m], v[p] }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The wall time of a command, in seconds; its output is dropped.
wall() {
    local t0 t1
    t0=$(now_ns)
    "$@" >/dev/null
    t1=$(now_ns)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'
}

# The first word of a driver's line, the script ended when the driver fails.
own() {
    local line
    line="$("$@")" || { echo "FAIL: $*: $line" >&2; exit 1; }
    echo "${line%% *}"
}

# A file of MIB MiB of random bytes at PATH, read into the page cache.
cached_random_file() {
    head -c "$(($2 * 1024 * 1024))" /dev/urandom >"$1"
    # Written back before the runs, so that the first of them doesn't share the machine
    # with the write-back of the whole file; read twice, so that it is no longer the first
    # run that moves every page onto the kernel's list of pages in use (a reader's second
    # touch does, at some milliseconds a GiB).
    sync "$1"
    cat "$1" >/dev/null
    cat "$1" >/dev/null
}

# A Google Benchmark driver's aggregates of REPETITIONS runs, as CSV, into $gbench_out;
# then the median real time and its unit of a benchmark by name.
gbench_run() {
    "$1" --benchmark_repetitions="$2" --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null >"$gbench_out"
}
# Rows: "name_median",iterations,real_time,cpu_time,time_unit,...
gbench_median() { grep -F "\"$1_median\"" "$gbench_out" | cut -d, -f3; }
gbench_unit() { grep -F "\"$1_median\"" "$gbench_out" | cut -d, -f5; }
