#!/usr/bin/env bash
# The compare's shift: Alt+D at S=+1 against S=0 over two 1 GiB files in the page cache,
# and Alt+='s 8193 shifts of a 560-byte window against a plain byte loop (align_bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
driver="$bench_dir/bench/align_bench"
[ -x "$driver" ] || driver="$bench_dir/align_bench"
"$driver" "${QOB_ALIGN_BENCH_MIB:-1024}"
