#!/usr/bin/env bash
# Drawing a page with 1000 entries in the change list against the same page with none
# (bench/render_bench, in-process); goal: a ratio of at most 1.1. And a page move, the
# page drawn and the terminal's frame made, on 80x60 against 80x25: the page has 55
# lines instead of 20, so a ratio near 2.75 says the cost goes with the lines.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
bench_bin="$(find "$bench_dir" -name render_bench -type f -perm -u+x 2>/dev/null | head -1)"
if [ -z "$bench_bin" ]; then
    echo "render_bench not built (cmake --preset bench && cmake --build --preset bench)"
    exit 0
fi
out="$("$bench_bin" --benchmark_min_time=0.5 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null)"
median_ns() { echo "$out" | awk -F, -v name="\"$1_median\"" '$1 == name {print $3}'; }
none="$(median_ns BM_page_no_entries)"
full="$(median_ns BM_page_1000_entries)"
printf 'page drawn, no entries:   %8.0f ns (median of 5)\n' "$none"
printf 'page drawn, 1000 entries: %8.0f ns (median of 5)\n' "$full"
printf 'ratio 1000 entries / none: %.2f (goal: at most 1.1)\n' "$(echo "$full / $none" | bc -l)"
small="$(median_ns BM_move_80x25)"
tall="$(median_ns BM_move_80x60)"
printf 'page move at 80x25:        %8.0f ns (median of 5)\n' "$small"
printf 'page move at 80x60:        %8.0f ns (median of 5)\n' "$tall"
# awk, not bc: Google Benchmark may print a large time in exponent form.
printf 'ratio 80x60 / 80x25: %.2f (55 lines against 20: 2.75)\n' "$(awk -v a="$tall" -v b="$small" 'BEGIN {print a / b}')"
