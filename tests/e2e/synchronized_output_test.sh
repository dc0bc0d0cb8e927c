#!/usr/bin/env bash
# Synchronized output (mode 2026) against a fake terminal on a pty: qob asks once before
# its first frame and draws that frame without waiting; an answer of 1 or 2 within 1 s
# brackets every frame from then on, and every way out (Esc, Ctrl+Z, SIGTERM, SIGHUP)
# closes the mode before the main screen comes back; an answer of 0, none, or one that
# comes late never turns it on. No answer is ever taken as a key.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
head -c 4096 /dev/urandom >"$file"

run() {
    python3 - "$QOB" "$file" "$1" "$2" "$E2E_DIR/frame.$1.$2" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time

qob, path, answer, way_out, frame_file = sys.argv[1:6]
query, sync_on, sync_off = b"\x1b[?2026$p", b"\x1b[?2026h", b"\x1b[?2026l"

pid, fd = pty.fork()
if pid == 0:
    os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    os.execv(qob, [qob, path])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
os.kill(pid, signal.SIGWINCH)

def fail(text):
    print("FAIL:", text)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    sys.exit(1)

out = bytearray()
def read_for(seconds, until=None):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.02)
        if ready:
            try:
                data = os.read(fd, 65536)
            except OSError:
                return False
            if not data:
                return False
            out.extend(data)
            if until is not None and until in out:
                return True
    return until is None

if not read_for(5, b"F1=Help"):
    fail("no first frame")
if out.count(query) != 1:
    fail("the query was sent %d times" % out.count(query))
if out.index(query) > out.index(b"F1=Help"):
    fail("the query came after the first frame")
if sync_on in out:
    fail("a bracketed frame before any answer")

reply = {"1": b"\x1b[?2026;1$y", "2": b"\x1b[?2026;2$y", "0": b"\x1b[?2026;0$y"}
if answer in reply:
    os.write(fd, reply[answer])
elif answer == "late":
    time.sleep(1.2)
    os.write(fd, b"\x1b[?2026;2$y")
# The answer is no key: nothing is redrawn for it.
mark = len(out)
read_for(0.4)
if len(out) != mark:
    fail("the answer was taken as a key: %r" % bytes(out[mark:]))

# A frame: Right moves the cursor.
mark = len(out)
os.write(fd, b"\x1b[C")
read_for(0.5)
frame = bytes(out[mark:])
if not frame:
    fail("no frame after Right")
on = answer in ("1", "2")
if on and not (frame.startswith(sync_on) and frame.endswith(sync_off)):
    fail("the frame is not bracketed: %r" % frame[:40])
if not on and sync_on in bytes(out):
    fail("frames bracketed after the answer %s" % answer)
# The frame itself, for the comparison across answers.
with open(frame_file, "wb") as f:
    f.write(frame[len(sync_on):-len(sync_off)] if on else frame)

mark = len(out)
if way_out == "esc":
    os.write(fd, b"\x1b")
elif way_out == "term":
    os.kill(pid, signal.SIGTERM)
elif way_out == "hup":
    os.kill(pid, signal.SIGHUP)
elif way_out == "ctrl-z":
    os.write(fd, b"\x1a")
read_for(3 if way_out != "ctrl-z" else 0.6)
tail = bytes(out[mark:])
main_screen = tail.rfind(b"\x1b[?1049l")
if main_screen < 0:
    fail("the terminal was not given back on %s: %r" % (way_out, tail[-80:]))
closed = tail.rfind(sync_off, 0, main_screen)
opened = tail.rfind(sync_on, 0, main_screen)
if on and (closed < 0 or closed < opened):
    fail("mode 2026 left open on %s" % way_out)
if not on and sync_off in tail:
    fail("the mode's reset sent though it was never on")
try:
    os.kill(pid, signal.SIGKILL)
except ProcessLookupError:
    pass
os.waitpid(pid, 0)
PY
}

for case in "1 esc" "2 term" "1 hup" "2 ctrl-z" "0 esc" "none esc" "late esc"; do
    # shellcheck disable=SC2086
    run $case || fail "answer and way out: $case"
done
# Inside its brackets a synchronized frame is byte for byte the frame sent without them.
cmp -s "$E2E_DIR/frame.1.esc" "$E2E_DIR/frame.0.esc" || fail "the bracketed frame differs from the plain one"
cmp -s "$E2E_DIR/frame.2.term" "$E2E_DIR/frame.none.esc" || fail "the bracketed frame differs from the plain one"
exit 0
