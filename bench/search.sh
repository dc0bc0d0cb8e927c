#!/usr/bin/env bash
# The search over 1 GiB without the pattern, case-sensitive and case-insensitive, against
# cat FILE >/dev/null and grep -c -F -a (and -i) on the same file and pattern, all in this
# run with the file in the page cache. Two files: random bytes, and base64 text. Prints
# the best of three runs, the ratios to cat and to grep, and the search's peak memory.
# Then the same search over 6 GiB of random bytes against the 1 GiB one: the cost
# should grow with the length and no faster (QOB_SEARCH_BENCH_LARGE_MIB=0 skips it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
driver="$bench_dir/bench/scan_bench"
[ -x "$driver" ] || driver="$bench_dir/scan_bench"
size_mib="${QOB_SEARCH_BENCH_MIB:-1024}"
large_mib="${QOB_SEARCH_BENCH_LARGE_MIB:-6144}"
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
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The search driver's own time (from Alt+F to the end message), best of three.
qob_best() {
    local best="" s i line
    for i in 1 2 3; do
        line="$("$driver" "$@" f)"
        case "$line" in *"Found :         0"*) ;; *) echo "FAIL: $*: $line" >&2; exit 1 ;; esac
        s="${line%% *}"
        if [ -z "$best" ] || awk -v s="$s" -v b="$best" 'BEGIN { exit !(s < b) }'; then best="$s"; fi
    done
    echo "$best"
}

printf "%-8s %-18s %8s %8s %8s %8s %8s %9s\n" file rule "qob (s)" "cat (s)" "grep (s)" "qob/cat" "qob/grep" "peak MiB"
for file in random.bin text.txt; do
    path="$work/$file"
    cat "$path" >/dev/null   # into the page cache
    cat_s=$(best_of_three cat "$path")
    for rule in y n; do
        if [ "$rule" = y ]; then flags=(-c -F -a); name="case-sensitive"; else flags=(-c -F -a -i); name="case-insensitive"; fi
        qob=$(qob_best "$path" "$pattern" "$rule")
        grep_s=$(best_of_three env LC_ALL=C grep "${flags[@]}" "$pattern" "$path")
        peak=$(peak_kib "$driver" "$path" "$pattern" "$rule" f)
        printf "%-8s %-18s %8s %8s %8s %8s %8s %9s\n" "${file%%.*}" "$name" "$qob" "$cat_s" "$grep_s" \
            "$(ratio "$qob" "$cat_s")" "$(ratio "$qob" "$grep_s")" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
    done
done

if [ "$large_mib" -gt 0 ]; then
    rm -f "$work/text.txt"
    head -c "$((large_mib * 1024 * 1024))" /dev/urandom > "$work/large.bin"
    cat "$work/large.bin" >/dev/null
    small_s=$(qob_best "$work/random.bin" "$pattern" y)
    large_s=$(qob_best "$work/large.bin" "$pattern" y)
    large_cat=$(best_of_three cat "$work/large.bin")
    echo "$((large_mib / 1024)) GiB against $((size_mib / 1024)) GiB, case-sensitive: qob ${large_s} s / ${small_s} s =" \
        "$(ratio "$large_s" "$small_s") (length ratio $(ratio "$large_mib" "$size_mib")); qob/cat on it $(ratio "$large_s" "$large_cat")"
fi
