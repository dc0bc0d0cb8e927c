#!/usr/bin/env bash
# The edit log's memory after 1,000,000 steps, against the same steps kept as full
# records in a std::vector (bench/undo_bench, each in a process of its own); the goal is
# a peak below 32 MiB.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
bench_bin="$(find "$bench_dir" -name undo_bench -type f -perm -u+x 2>/dev/null | head -1)"
if [ -z "$bench_bin" ]; then
    echo "undo_bench not built (cmake --preset bench && cmake --build --preset bench)"
    exit 0
fi
read -r _ log_start log_peak log_kept < <("$bench_bin" log)
read -r _ ref_start ref_peak ref_kept < <("$bench_bin" vector)
printf 'edit log:          peak %6d KiB (%d KiB at the start), %d steps kept\n' "$log_peak" "$log_start" "$log_kept"
printf 'vector of records: peak %6d KiB (%d KiB at the start), %d steps kept\n' "$ref_peak" "$ref_start" "$ref_kept"
printf 'ratio log / vector, growth past the start: %.2f; peak %s 32 MiB\n' \
    "$(echo "($log_peak - $log_start) / ($ref_peak - $ref_start)" | bc -l)" \
    "$([ "$log_peak" -lt 32768 ] && echo below || echo ABOVE)"
