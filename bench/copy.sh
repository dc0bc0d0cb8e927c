#!/usr/bin/env bash
# Writing a 1 GiB selection into a new file (Alt+W, F) against cp of the same file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench="${QOB_BENCH_DIR:?run through bench/run}/bench/copy_bench"
gbench_out="$(mktemp)"
trap 'rm -f "$gbench_out" "${TMPDIR:-/tmp}"/qob-copy-bench.bin "${TMPDIR:-/tmp}"/qob-copy-bench.out' EXIT
gbench_run "$bench" 3
qob="$(gbench_median "BM_write_selection_to_new_file/iterations:3/real_time")"
cp="$(gbench_median "BM_cp/iterations:3/real_time")"
printf '1 GiB selection to a new file: %.1f ms (cp of the same file: %.1f ms, ratio %.2f)\n' \
    "$qob" "$cp" "$(echo "$qob / $cp" | bc -l)"
