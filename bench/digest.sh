#!/usr/bin/env bash
# The checksum box (Alt+H) over a cached 1 GiB file of random bytes against `openssl dgst`
# with -md5, -sha1, -sha256 and -sha512 (and md5sum, sha256sum for reference), each run
# alone over the same file in the same run: the box computes all of them and seven more
# in one pass, each digest on a thread of its own, so its goal is the slowest digest's
# time alone (within 1.1x). Then CRC-32 alone through the same pass (its blocks on the
# reader's threads, joined with crc32_combine) against the read limit of the same bytes
# (min(cores, 8) threads of 1 MiB preads), and against one core's zlib crc32. Each figure
# is the median of QOB_BENCH_RUNS runs (5), the runs interleaved.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
driver="$bench_dir/bench/digest_bench"
[ -x "$driver" ] || driver="$bench_dir/digest_bench"
limit="$bench_dir/bench/read_limit_bench"
[ -x "$limit" ] || limit="$bench_dir/read_limit_bench"
size_mib="${QOB_DIGEST_BENCH_MIB:-1024}"
runs="${QOB_BENCH_RUNS:-5}"
cores=$(nproc)
threads=$((cores < 8 ? cores : 8))
work="$(mktemp -d "${TMPDIR:-/tmp}/qob-digest.XXXXXX")"
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
wall() {
    local t0 t1
    t0=$(now_ns)
    "$@" >/dev/null
    t1=$(now_ns)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'
}
own() {
    local line
    line="$("$@")" || { echo "FAIL: $*: $line" >&2; exit 1; }
    echo "${line%% *}"
}

file="$work/random.bin"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$file"
cat "$file" >/dev/null   # into the page cache
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $cores cores, $size_mib MiB, $runs runs each"

# The box's CRC-32 is zlib's of the same bytes.
want="$(python3 -c "import zlib; print('%08X' % zlib.crc32(open('$file','rb').read()))")"
line="$("$driver" "$file" box)"
[ "${line#* }" = "$want" ] || { echo "FAIL: the box showed CRC-32 ${line#* }, not $want" >&2; exit 1; }

declare -A t
for _ in $(seq 1 "$runs"); do
    t[box]+="$(own "$driver" "$file" box)"$'\n'
    for d in md5 sha1 sha256 sha512; do t[$d]+="$(wall openssl dgst -"$d" "$file")"$'\n'; done
    t[md5sum]+="$(wall md5sum "$file")"$'\n'
    t[sha256sum]+="$(wall sha256sum "$file")"$'\n'
    t[crc]+="$(own "$driver" "$file" crc32)"$'\n'
    t[limit]+="$(own "$limit" "$file" "$threads" q)"$'\n'
    t[one]+="$(own "$driver" "$file" crc32-one)"$'\n'
done
declare -A m
for k in "${!t[@]}"; do m[$k]="$(printf '%s' "${t[$k]}" | median)"; done

slowest=md5
for d in sha1 sha256 sha512; do
    awk -v a="${m[$d]}" -v b="${m[$slowest]}" 'BEGIN { exit !(a > b) }' && slowest=$d
done
printf "%-26s %8s s\n" "Alt+H, every value" "${m[box]}"
for d in md5 sha1 sha256 sha512; do printf "%-26s %8s s\n" "openssl dgst -$d" "${m[$d]}"; done
printf "%-26s %8s s\n" "md5sum" "${m[md5sum]}"
printf "%-26s %8s s\n" "sha256sum" "${m[sha256sum]}"
printf "box / slowest digest alone (openssl -%s): %s (goal: at most 1.1)\n" "$slowest" "$(ratio "${m[box]}" "${m[$slowest]}")"
printf "%-26s %8s s\n" "CRC-32 alone, the pass" "${m[crc]}"
printf "%-26s %8s s\n" "read limit ($threads threads)" "${m[limit]}"
printf "%-26s %8s s\n" "zlib crc32, one core" "${m[one]}"
printf "CRC-32 / read limit: %s (goal: at most 1.1 where the cores allow)\n" "$(ratio "${m[crc]}" "${m[limit]}")"
printf "CRC-32 / one core's crc32: %s (else goal: at most 0.5)\n" "$(ratio "${m[crc]}" "${m[one]}")"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
