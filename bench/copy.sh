#!/usr/bin/env bash
# Writing a 1 GiB selection into a new file (Alt+W, F) against cp of the same file.
set -euo pipefail
bench="${QOB_BENCH_DIR:?run through bench/run}/bench/copy_bench"
out="$(mktemp)"
trap 'rm -f "$out" "${TMPDIR:-/tmp}"/qob-copy-bench.bin "${TMPDIR:-/tmp}"/qob-copy-bench.out' EXIT
"$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$out"
median() { grep -F "\"$1_median\"" "$out" | cut -d, -f3; }
qob="$(median "BM_write_selection_to_new_file/iterations:3/real_time")"
cp="$(median "BM_cp/iterations:3/real_time")"
printf '1 GiB selection to a new file: %.1f ms (cp of the same file: %.1f ms, ratio %.2f)\n' \
    "$qob" "$cp" "$(echo "$qob / $cp" | bc -l)"
