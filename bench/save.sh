#!/usr/bin/env bash
# Saving 1000 scattered entries (64 KiB file and 1 GiB sparse file) against the bare
# writes and sync, and one hexadecimal digit key to the updated screen with 999 entries.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench="${QOB_BENCH_DIR:?run through bench/run}/bench/save_bench"
gbench_out="$(mktemp)"
trap 'rm -f "$gbench_out" "${TMPDIR:-/tmp}"/qob-save-bench-*.bin' EXIT
gbench_run "$bench" 3
for size in 16 30; do
    qob="$(gbench_median "BM_save_1000_entries/$size/real_time")"
    raw="$(gbench_median "BM_raw_writes_and_sync/$size/real_time")"
    printf 'save of 1000 entries, file 2^%s bytes: %.3f %s (bare writes and sync: %.3f %s, ratio %.2f)\n' \
        "$size" "$qob" "$(gbench_unit "BM_save_1000_entries/$size/real_time")" "$raw" \
        "$(gbench_unit "BM_raw_writes_and_sync/$size/real_time")" "$(echo "$qob / $raw" | bc -l)"
done
for scroll in 0 1; do
    small="$(gbench_median "BM_hex_digit_key/16/$scroll/min_time:0.200/manual_time")"
    large="$(gbench_median "BM_hex_digit_key/30/$scroll/min_time:0.200/manual_time")"
    what=$([ "$scroll" = 1 ] && echo "at the page's last byte (scrolls)" || echo "inside the page")
    printf 'hex digit key %s, 999 entries: 64 KiB file %.2f us, 1 GiB file %.2f us (ratio %.2f)\n' \
        "$what" "$small" "$large" "$(echo "$large / $small" | bc -l)"
done
