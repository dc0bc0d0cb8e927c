#!/usr/bin/env bash
# The scan over a cached 1 GiB file of random bytes with an absent 8-byte pattern, both
# case rules: Alt+F's run from offset 0 to its end message, Alt+N and Alt+P round the
# whole file to " Not found.", against the read limit (THREADS threads that pread 1 MiB
# blocks and pass memchr over them) and ripgrep -F with and without its memory map (-i
# for the case rule), when rg is installed. All in this run, best of three each; the read
# limit is measured again right before each figure, since on a loaded machine it moves.
# Then Alt+N on 1, 2, 4 and 8 threads, and the peak memory of a scan on 4 threads.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
driver="$bench_dir/bench/scan_bench"
[ -x "$driver" ] || driver="$bench_dir/scan_bench"
limit="$bench_dir/bench/read_limit_bench"
[ -x "$limit" ] || limit="$bench_dir/read_limit_bench"
size_mib="${QOB_SEARCH_BENCH_MIB:-1024}"
threads="${QOB_LIMIT_THREADS:-4}"
pattern="qob-abs8"
work="$(mktemp -d "${TMPDIR:-/tmp}/qob-scan-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
file="$work/random.bin"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$file"
cat "$file" >/dev/null   # into the page cache

now_ns() { date +%s%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
smaller() { awk -v s="$1" -v b="$2" 'BEGIN { exit !(b == "" || s < b) }'; }

# Best of three wall times of a command, in seconds.
best_wall() {
    local best="" t0 t1 s i
    for i in 1 2 3; do
        t0=$(now_ns)
        "$@" >/dev/null || [ $? -eq 1 ]   # rg exits 1 when nothing matched
        t1=$(now_ns)
        s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')
        if smaller "$s" "$best"; then best="$s"; fi
    done
    echo "$best"
}

# Best of three of a driver's own first figure (its seconds), the rest checked.
best_own() {
    local best="" s i line
    for i in 1 2 3; do
        line="$("$@")" || { echo "FAIL: $*: $line" >&2; exit 1; }
        s="${line%% *}"
        if smaller "$s" "$best"; then best="$s"; fi
    done
    echo "$best"
}

limit_s=$(best_own "$limit" "$file" "$threads" q)
echo "read limit, $threads threads (pread 1 MiB + memchr): $limit_s s"
printf "%-18s %-8s %9s %9s %9s %9s %9s\n" rule key "qob (s)" "limit (s)" "/limit" "/rg mmap" "/rg read"
for rule in y n; do
    if [ "$rule" = y ]; then name="case-sensitive"; rg_flags=(-c -F -a); else name="case-insensitive"; rg_flags=(-c -F -a -i); fi
    rg_mmap="" rg_read=""
    if command -v rg >/dev/null; then
        rg_mmap=$(best_wall rg "${rg_flags[@]}" --mmap "$pattern" "$file")
        rg_read=$(best_wall rg "${rg_flags[@]}" --no-mmap "$pattern" "$file")
    fi
    for key in f n p; do
        limit_s=$(best_own "$limit" "$file" "$threads" q)
        s=$(best_own "$driver" "$file" "$pattern" "$rule" "$key")
        eval "qob_$key=$s"
        printf "%-18s %-8s %9s %9s %9s %9s %9s\n" "$name" "Alt+${key^^}" "$s" "$limit_s" "$(ratio "$s" "$limit_s")" \
            "${rg_mmap:+$(ratio "$s" "$rg_mmap")}" "${rg_read:+$(ratio "$s" "$rg_read")}"
    done
    echo "  rg ${rg_flags[*]}: mmap ${rg_mmap:-(no rg)} s, read ${rg_read:-(no rg)} s; Alt+P/Alt+N $(ratio "$qob_p" "$qob_n")"
done

echo "Alt+N case-sensitive by threads:"
for t in 1 2 4 8; do
    limit_s=$(best_own "$limit" "$file" "$threads" q)
    s=$(best_own "$driver" "$file" "$pattern" y n "$t")
    echo "  $t threads: $s s ($(ratio "$s" "$limit_s") of the limit)"
done
peak=$(/usr/bin/time -f "%M" "$driver" "$file" "$pattern" y n 4 2>&1 >/dev/null | tail -1)
echo "peak memory of Alt+N on 4 threads: $(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }') MiB"

# Cold: the file out of the page cache (root only, QOB_BENCH_COLD=1), Alt+N against one
# pass of cat.
if [ "${QOB_BENCH_COLD:-0}" = 1 ] && [ "$(id -u)" = 0 ]; then
    one_cold() {
        local t0 t1
        sync; echo 3 > /proc/sys/vm/drop_caches
        t0=$(now_ns); "$@" >/dev/null; t1=$(now_ns)
        awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'
    }
    cold_cat=$(one_cold cat "$file")
    cold_qob=$(one_cold "$driver" "$file" "$pattern" y n)
    echo "cold cache: Alt+N $cold_qob s, cat $cold_cat s: $(ratio "$cold_qob" "$cold_cat")"
fi
