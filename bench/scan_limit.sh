#!/usr/bin/env bash
# Every scan against the read limit of the machine, on a cached 1 GiB file of random
# bytes: Alt+F's run from offset 0 to its end message, Alt+N and Alt+P round the whole
# file to " Not found.", both case rules, for an absent exact 8-byte pattern and an absent
# masked one (DE ?? BE EF 51 4F 42 21). The read limit is min(cores, 8) threads that pread
# 1 MiB blocks and pass memchr over them. Each figure is the median and the 90th
# percentile of 7 runs, each run of qob interleaved with a run of the limit, so that a
# loaded machine moves both alike; ripgrep (-F for the exact pattern, a regex for the
# masked one) when installed. Then the files where a pattern nearly matches everywhere,
# and the peak memory of a scan on 8 threads. Prints the load before and after.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
driver="$(bench_binary scan_bench)"
limit="$(bench_binary read_limit_bench)"
size_mib="${QOB_SEARCH_BENCH_MIB:-1024}"
runs="${QOB_BENCH_RUNS:-7}"
cores=$(nproc)
threads=$((cores < 8 ? cores : 8))
exact="qob-abs8"
masked="hex:DE??BEEF514F4221"
masked_regex='(?s)\xDE.\xBE\xEFQOB!'
work="$(mktemp -d "${TMPDIR:-/tmp}/qob-scan-limit.XXXXXX")"
trap 'rm -rf "$work"' EXIT

rg_counts() { rg "$@" || [ $? -eq 1 ]; }   # rg exits 1 when nothing matched

# runs pairs of (qob, limit) on a file; prints "qob_median qob_p90 limit_median limit_p90"
# and the ratios of the medians and of qob's 90th percentile to the limit's median.
measure() {
    local file="$1"; shift
    local q="" l="" i
    for i in $(seq 1 "$runs"); do
        q+="$(own "$driver" "$file" "$@")"$'\n'
        l+="$(own "$limit" "$file" "$threads" q)"$'\n'
    done
    read -r qm qp <<<"$(printf '%s' "$q" | median_p90)"
    read -r lm lp <<<"$(printf '%s' "$l" | median_p90)"
    printf "%8s %8s %8s %8s %7s %7s" "$qm" "$qp" "$lm" "$lp" "$(ratio "$qm" "$lm")" "$(ratio "$qp" "$lm")"
}

rg_median() {
    local t="" i
    for i in $(seq 1 "$runs"); do t+="$(wall rg_counts "$@")"$'\n'; done
    printf '%s' "$t" | median_p90 | cut -d' ' -f1
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $cores cores, limit on $threads threads, $runs runs each"
file="$work/random.bin"
cached_random_file "$file" "$size_mib"

printf "%-8s %-6s %-5s %8s %8s %8s %8s %7s %7s %8s\n" pattern rule key "median" "p90" "limit" "lim p90" "/limit" "p90/lim" "/rg"
for pattern in exact masked; do
    for rule in y n; do
        p="${!pattern}"
        rg_s=""
        if command -v rg >/dev/null; then
            case "$pattern$rule" in
                exacty) rg_s=$(rg_median -c -a -F --no-mmap "$exact" "$file") ;;
                exactn) rg_s=$(rg_median -c -a -F -i --no-mmap "$exact" "$file") ;;
                maskedy) rg_s=$(rg_median -c -a --no-unicode --no-mmap "$masked_regex" "$file") ;;
                maskedn) rg_s=$(rg_median -c -a --no-unicode -i --no-mmap "$masked_regex" "$file") ;;
            esac
        fi
        for key in f n p; do
            line=$(measure "$file" "$p" "$rule" "$key")
            qm=$(awk '{ print $1 }' <<<"$line")
            printf "%-8s %-6s %-5s %s %8s\n" "$pattern" "$([ "$rule" = y ] && echo case || echo -i)" "Alt+${key^^}" "$line" \
                "${rg_s:+$(ratio "$qm" "$rg_s")}"
        done
    done
done
command -v rg >/dev/null || echo "(ripgrep not installed: no /rg column)"

echo "Files where the pattern nearly matches at every byte, Alt+F and Alt+P:"
rm -f "$file"
head -c "$((size_mib * 1024 * 1024))" /dev/zero | tr '\0' 'A' > "$work/a.bin"
head -c "$((size_mib * 1024 * 1024))" /dev/zero > "$work/zero.bin"
sync "$work/a.bin" "$work/zero.bin"
cat "$work/a.bin" "$work/zero.bin" >/dev/null
cat "$work/a.bin" "$work/zero.bin" >/dev/null
for c in "a.bin AAAAAAAB" "a.bin hex:41??414141414142" "zero.bin hex:0000000000000001"; do
    read -r f p <<<"$c"
    for key in f p; do
        printf "  %-9s %-24s Alt+%s %s\n" "$f" "$p" "${key^^}" "$(measure "$work/$f" "$p" y "$key")"
    done
done

peak=0
for key in f n p; do
    k=$(/usr/bin/time -f "%M" "$driver" "$work/a.bin" hex:41??414141414142 y "$key" 8 2>&1 >/dev/null | tail -1)
    [ "$k" -gt "$peak" ] && peak=$k
done
echo "peak memory (VmHWM) of a scan on 8 threads: $(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }') MiB"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
