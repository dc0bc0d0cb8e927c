#!/usr/bin/env bash
# Pending runs: a 64 MiB fill made pending and saved, against dd writing the same bytes
# over the same place of the same cached 256 MiB file with fsync (goal: at most 1.2);
# 20000 PgDn with 1000 runs pending against none (goal: at most 1.1).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench="${QOB_BENCH_DIR:?run through bench/run}/bench/runs_bench"
gbench_out="$(mktemp)"
trap 'rm -f "$gbench_out" "${TMPDIR:-/tmp}"/qob-runs-bench*.bin' EXIT
gbench_run "$bench" 5
qob="$(gbench_median "BM_fill_and_save/min_time:2.000/real_time")"
dd="$(gbench_median "BM_dd_same_bytes/min_time:2.000/real_time")"
printf '64 MiB fill made pending and saved: %.1f ms (dd with fsync: %.1f ms, ratio %.2f, goal <= 1.2)\n' \
    "$qob" "$dd" "$(echo "$qob / $dd" | bc -l)"
none="$(gbench_median "BM_page_down/0/real_time")"
many="$(gbench_median "BM_page_down/1000/real_time")"
printf '20000 PgDn: %.1f ms with 1000 runs pending, %.1f ms with none (ratio %.2f, goal <= 1.1)\n' \
    "$many" "$none" "$(echo "$many / $none" | bc -l)"
