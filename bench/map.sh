#!/usr/bin/env bash
# The file map against the read limit of the machine, on a cached 1 GiB file of random
# bytes: the map's reads of the whole file (35 cells, as a 40-row terminal has) against
# min(cores, 8) threads that pread 1 MiB blocks, the threads the map reads on. Each
# figure is the median of 7 runs, each run of the map interleaved with one of the limit.
# Through the binary on a 120x40 pty: the first frame to the finished strip, less the
# same for a 1 KiB file, against the limit; the time to the first frame of each file.
# Then a 1 TiB sparse file, sampled, which must map in well under a second.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench_dir="${QOB_BENCH_DIR:-$root/build/bench}"
driver="$bench_dir/bench/map_bench"
[ -x "$driver" ] || driver="$bench_dir/map_bench"
limit="$bench_dir/bench/read_limit_bench"
[ -x "$limit" ] || limit="$bench_dir/read_limit_bench"
size_mib="${QOB_MAP_BENCH_MIB:-1024}"
runs="${QOB_BENCH_RUNS:-7}"
cores=$(nproc)
threads=$((cores < 8 ? cores : 8))
work="$(mktemp -d "${TMPDIR:-/tmp}/qob-map.XXXXXX")"
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $cores cores, the map and the limit on $threads threads, $runs runs"
file="$work/random.bin"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$file"
cat "$file" >/dev/null   # into the page cache
m="" l=""
for _ in $(seq 1 "$runs"); do
    m+="$("$driver" "$file" 40 | cut -d' ' -f1)"$'\n'
    l+="$("$limit" "$file" "$threads" q | cut -d' ' -f1)"$'\n'
done
mm="$(printf '%s' "$m" | median)"
lm="$(printf '%s' "$l" | median)"
printf "map of %d MiB: %ss, read limit %ss, map/limit %s (goal at most 1.20)\n" "$size_mib" "$mm" "$lm" "$(ratio "$mm" "$lm")"

# Prints "first_frame_s strip_done_s" (from the start) for qob on a file on a 120x40 pty.
binary_times() {
    python3 - "$QOB_BINARY" "$1" <<'PY'
import fcntl, os, pty, re, select, struct, sys, termios, time
qob, path = sys.argv[1:3]
start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    os.execv(qob, [qob, path])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 120, 0, 0))
out = bytearray()
first = done = None
# The strip's cells, each drawn at its row of column 120 (moved to by CUP, or by CHA on
# the row the cursor stands on): done once each of the 35 rows shows a kind, no longer
# the pending dot.
move = re.compile(rb"\x1b\[(\d+)(?:;(\d+))?([HG])")
glyph = re.compile(rb"(?:\x1b\[[0-9;]*m)?(\xc2\xb7|\xe2\x96[\x91\x92\x93\x88]|!)")
def strip_rows(data):
    shown, row = {}, 1
    for m in move.finditer(data):
        if m.group(3) == b"H":
            row, column = int(m.group(1)), int(m.group(2) or 1)
        else:
            column = int(m.group(1))
        if column == 120:
            g = glyph.match(data, m.end())
            if g:
                shown[row] = g.group(1)
    return shown
while done is None and time.monotonic() - start < 30:
    if select.select([fd], [], [], 0.05)[0]:
        out.extend(os.read(fd, 1 << 16))
        now = time.monotonic() - start
        if first is None and b"F1=Help" in out:
            first = now
        shown = strip_rows(bytes(out))
        if first is not None and len(shown) >= 35 and all(g != b"\xc2\xb7" for g in shown.values()):
            done = now
os.write(fd, b"\x1b")
time.sleep(0.3)
os.kill(pid, 9)
os.waitpid(pid, 0)
print("%.4f %.4f" % (first or -1, done or -1))
PY
}
if [ -x "${QOB_BINARY:-}" ]; then
    small="$work/small.bin"
    head -c 1024 /dev/urandom >"$small"
    bf="" bd="" sf="" sd=""
    for _ in $(seq 1 "$runs"); do
        read -r f d <<<"$(binary_times "$file")"
        bf+="$f"$'\n'; bd+="$(awk -v a="$f" -v b="$d" 'BEGIN { print b - a }')"$'\n'
        read -r f d <<<"$(binary_times "$small")"
        sf+="$f"$'\n'; sd+="$(awk -v a="$f" -v b="$d" 'BEGIN { print b - a }')"$'\n'
    done
    big_done="$(printf '%s' "$bd" | median)" small_done="$(printf '%s' "$sd" | median)"
    strip="$(awk -v a="$big_done" -v b="$small_done" 'BEGIN { print a - b }')"
    printf "binary 120x40: first frame to the finished strip %ss (1 KiB file %ss), less that %ss, /limit %s (goal at most 1.20)\n" \
        "$big_done" "$small_done" "$strip" "$(ratio "$strip" "$lm")"
    big_first="$(printf '%s' "$bf" | median)" small_first="$(printf '%s' "$sf" | median)"
    printf "binary 120x40: first frame of the 1 GiB file %ss, of the 1 KiB file %ss, ratio %s (goal at most 1.20)\n" \
        "$big_first" "$small_first" "$(ratio "$big_first" "$small_first")"
else
    echo "(QOB_BINARY not set: no figures through the binary)"
fi
rm -f "$file"

sparse="$work/sparse.bin"
truncate -s 1T "$sparse"
t="$("$driver" "$sparse" 40 | cut -d' ' -f1)"
printf "map of a 1 TiB sparse file (sampled): %ss (goal under 1 s)\n" "$t"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
