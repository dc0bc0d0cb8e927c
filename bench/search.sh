#!/usr/bin/env bash
# The search over 1 GiB without the pattern, case-sensitive and case-insensitive, against
# grep -c -F -a (and -i) on the same file and pattern, all in this run with the file in
# the page cache. Two files: random bytes, and base64 text. Prints the best of three runs,
# the ratio to grep, and the search's peak memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
driver="$bench_dir/bench/search_bench"
[ -x "$driver" ] || driver="$bench_dir/search_bench"
size_mib="${QOB_SEARCH_BENCH_MIB:-1024}"
pattern="qob-absent-pattern"
work="$(mktemp -d "${TMPDIR:-/tmp}/qob-search-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$work/random.bin"
# base64 of random bytes, cut to size (the cut ends base64 early: no pipefail there).
(set +o pipefail; head -c "$((size_mib * 1024 * 1024 * 3 / 4))" /dev/urandom | base64 | head -c "$((size_mib * 1024 * 1024))" > "$work/text.txt")

now_ns() { date +%s%N; }

# Best wall time of three runs of a command, in seconds.
best_of_three() {
    local best="" t0 t1 s i
    for i in 1 2 3; do
        t0=$(now_ns)
        "$@" >/dev/null || [ $? -eq 1 ]   # grep -c exits 1 when it counts 0
        t1=$(now_ns)
        s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
        if [ -z "$best" ] || awk -v s="$s" -v b="$best" 'BEGIN { exit !(s < b) }'; then best="$s"; fi
    done
    echo "$best"
}

peak_kib() { /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -1; }

printf "%-8s %-18s %9s %9s %7s %10s\n" file rule "qob (s)" "grep (s)" ratio "peak MiB"
for file in random.bin text.txt; do
    path="$work/$file"
    cat "$path" >/dev/null   # into the page cache
    for rule in y n; do
        if [ "$rule" = y ]; then flags=(-c -F -a); name="case-sensitive"; else flags=(-c -F -a -i); name="case-insensitive"; fi
        line="$("$driver" "$path" "$pattern" "$rule")"
        case "$line" in *"Found :         0"*) ;; *) echo "FAIL: $file $name: $line" >&2; exit 1 ;; esac
        qob=$(best_of_three "$driver" "$path" "$pattern" "$rule")
        grep_s=$(best_of_three env LC_ALL=C grep "${flags[@]}" "$pattern" "$path")
        peak=$(peak_kib "$driver" "$path" "$pattern" "$rule")
        printf "%-8s %-18s %9s %9s %7s %10s\n" "${file%%.*}" "$name" "$qob" "$grep_s" \
            "$(awk -v a="$qob" -v b="$grep_s" 'BEGIN { printf "%.2f", a / b }')" \
            "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
    done
done
