#!/usr/bin/env bash
# Pending runs: a 64 MiB fill made pending and saved, against dd writing the same bytes
# over the same place of the same cached 256 MiB file with fsync (goal: at most 1.2);
# 20000 PgDn with 1000 runs pending against none (goal: at most 1.1).
set -euo pipefail
bench="${QOB_BENCH_DIR:?run through bench/run}/bench/runs_bench"
out="$(mktemp)"
trap 'rm -f "$out" "${TMPDIR:-/tmp}"/qob-runs-bench*.bin' EXIT
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$out"
# Rows: "name_median",iterations,real_time,cpu_time,time_unit,...
median() { grep -F "\"$1_median\"" "$out" | cut -d, -f3; }
qob="$(median "BM_fill_and_save/min_time:2.000/real_time")"
dd="$(median "BM_dd_same_bytes/min_time:2.000/real_time")"
printf '64 MiB fill made pending and saved: %.1f ms (dd with fsync: %.1f ms, ratio %.2f, goal <= 1.2)\n' \
    "$qob" "$dd" "$(echo "$qob / $dd" | bc -l)"
none="$(median "BM_page_down/0/real_time")"
many="$(median "BM_page_down/1000/real_time")"
printf '20000 PgDn: %.1f ms with 1000 runs pending, %.1f ms with none (ratio %.2f, goal <= 1.1)\n' \
    "$many" "$none" "$(echo "$many / $none" | bc -l)"
