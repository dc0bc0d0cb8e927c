#!/usr/bin/env bash
# Marks through the real binary: made, listed and used across sessions, renamed and
# removed, kept apart by file and shared by a link, two sessions marking at once, the
# faults of the marks file and its folder (a full disk too), a kill around a save, and
# the file itself never touched (bytes, mtime, ctime, and with -r and -d too).
source "$(dirname "$0")/lib.sh"

QOB="$(realpath "$QOB")"
state="$XDG_STATE_HOME/qob"
file="$E2E_DIR/data.bin"
head -c 4000 /dev/urandom >"$file"
ln -s data.bin "$E2E_DIR/link.bin"
head -c 300 /dev/urandom >"$E2E_DIR/other.bin"
real="$(realpath "$file")"
before="$(stat -c '%s %Y.%y %Z.%z' "$file") $(sha256sum <"$file")"
dev=""
marks_cleanup() {
    umount "$E2E_DIR/ro" 2>/dev/null || true
    umount "$E2E_DIR/full" 2>/dev/null || true
    [ -z "$dev" ] || losetup -d "$dev" 2>/dev/null || true
    e2e_cleanup
}
trap marks_cleanup EXIT

# One session on the arguments given; the shell line says how qob ended.
session() {
    e2e_stop
    e2e_start "cd '$E2E_DIR' && echo \$\$ >'$E2E_DIR/pid' && exec '$QOB' $*"
    e2e_wait_for "F1=Help"
}
row() { e2e_screen | sed -n "${1}p"; }
# Esc on its own, so that the terminal's next key is not read as Alt with it.
esc() {
    e2e_keys Escape
    sleep 0.1
}
leave() {
    esc
    e2e_wait_dead
}
lines_for() { grep -c "^$1	" "$state/marks" || true; }

# A session that marks nothing makes nothing; Alt+J says there are no marks.
session data.bin
e2e_keys M-j
e2e_wait_for "No marks in this file."
leave
[ ! -e "$XDG_STATE_HOME" ] || fail "a session that marked nothing made $XDG_STATE_HOME"

# Marks made: the cursor's byte, then a range from the selection; an empty name is the offset.
session data.bin
e2e_keys M-t
e2e_wait_for " Mark name:"
e2e_keys h e a d e r Enter
e2e_wait_gone " Mark name:"
e2e_keys Right Right M-k Right Right Right M-t
e2e_wait_for " Mark name:"
e2e_keys t a b l e Enter
e2e_wait_gone " Mark name:"
esc
e2e_keys PageDown M-t
e2e_wait_for " Mark name:"
e2e_keys Enter
e2e_wait_gone " Mark name:"
leave
expected="$real	0	1	header
$real	2	4	table
$real	145	1	145"
[ "$(cat "$state/marks")" = "$expected" ] || fail "marks file: $(cat -A "$state/marks")"
[ "$(stat -c %a "$XDG_STATE_HOME" "$state" "$state/marks" | tr '\n' ' ')" = "700 700 600 " ] ||
    fail "modes: $(stat -c '%n %a' "$XDG_STATE_HOME" "$state" "$state/marks")"
[ "$(ls -A "$state" | tr '\n' ' ')" = "marks marks.lock " ] || fail "folder holds: $(ls -A "$state")"

# A later session, through the link: the box lists them, Enter selects the range, a byte
# in it renames it, Delete removes one.
session link.bin
e2e_keys M-j
e2e_wait_for "Marks: link.bin"
row 4 | grep -qF "00║ 00000000  1  header   " || fail "box row 1: $(row 4)"
row 5 | grep -qF "00║ 00000002  4  table   " || fail "box row 2: $(row 5)"
row 6 | grep -qF "00║ 00000145  1  145   " || fail "box row 3: $(row 6)"
e2e_keys Down Enter
e2e_wait_format '#{pane_title}' "qob: link.bin (4000 bytes) @ 2, 4 bytes selected"
esc
e2e_keys Right M-t
e2e_wait_for " Mark name: table"
e2e_keys s Enter
e2e_wait_gone " Mark name:"
e2e_keys M-j
e2e_wait_for "00000002  4  tables"
e2e_keys Home Delete
e2e_wait_gone "header"
esc
leave
[ "$(lines_for "$real")" = 2 ] || fail "after the delete: $(cat "$state/marks")"
grep -q "^$real	2	4	tables$" "$state/marks" || fail "rename not kept: $(cat "$state/marks")"

# Another file's marks are its own.
session other.bin
e2e_keys M-j
e2e_wait_for "No marks in this file."
e2e_keys M-t
e2e_wait_for " Mark name:"
e2e_keys o w n Enter
e2e_wait_gone " Mark name:"
e2e_keys M-j
e2e_wait_for "00000000  1  own"
e2e_screen | grep -q "tables" && fail "other.bin lists data.bin's marks"
esc
leave

# Two sessions at once, both open before either marks: each change goes into what the
# other wrote, and Alt+J reads the file again.
session data.bin
tmux -L "$E2E_SOCKET" new-window -d -t main:2 "cd '$E2E_DIR' && exec '$QOB' -s 0x20 data.bin"
second() { tmux -L "$E2E_SOCKET" send-keys -t main:2 "$@"; }
for _ in $(seq 1 100); do tmux -L "$E2E_SOCKET" capture-pane -p -t main:2 | grep -q "F1=Help" && break; sleep 0.05; done
e2e_keys End M-t
e2e_wait_for " Mark name:"
second M-t o n e Enter
e2e_keys t w o Enter
e2e_wait_gone " Mark name:"
for _ in $(seq 1 100); do [ "$(lines_for "$real")" = 4 ] && break; sleep 0.05; done
[ "$(lines_for "$real")" = 4 ] || fail "both sessions' marks: $(cat "$state/marks")"
second M-j
sleep 0.3
tmux -L "$E2E_SOCKET" capture-pane -p -t main:2 | grep -q "00000E60  1  two" || { tmux -L "$E2E_SOCKET" capture-pane -p -t main:2 >&2; fail "the second session does not list the first's mark"; }
second Escape
e2e_keys M-j
e2e_wait_for "00000020  1  one"
esc
leave

# Hand-written lines: bad ones counted once at start and kept by a change; a name's
# control characters shown as '?', never sent to the terminal; a long name cut with '»'.
printf '%s\t10\t0\tzero length\nnot a mark\n%s\t30\t1\tbell\a esc\033[2J end\n%s\t40\t1\t%s\n' \
    "$real" "$real" "$real" "$(printf 'L%.0s' $(seq 1 120))" >>"$state/marks"
session data.bin
e2e_wait_for " The marks file has 2 bad lines; qob skips them."
e2e_keys M-j
e2e_wait_for "bell? esc?[2J end"
row 3 | grep -q "Offset" && fail "the screen was cleared"
e2e_screen | grep -qE "║ 00000040  1  L{59}»║" || fail "long name not cut at the frame"
esc
e2e_keys M-t
e2e_wait_for " Mark name:"
e2e_keys x Enter
e2e_wait_gone " Mark name:"
leave
grep -q "^not a mark$" "$state/marks" || fail "a bad line was lost"
grep -q "	0	zero length$" "$state/marks" || fail "a bad line was lost"

# A file that shrank since it was marked: its marks past the end are listed so, and
# Enter on one moves nothing.
head -c 64 /dev/urandom >"$E2E_DIR/shrunk.bin"
printf '%s\t20\t1\tinside\n%s\tF00\t16\tgone\n' "$(realpath "$E2E_DIR/shrunk.bin")" \
    "$(realpath "$E2E_DIR/shrunk.bin")" >>"$state/marks"
session shrunk.bin
e2e_keys M-j
e2e_wait_for "00000F00  16  (past the end) gone"
e2e_keys End Enter
e2e_wait_for " That mark is past the end of the file."
leave

# Faults: a folder that can't be made, a marks file that can't be read, a read-only one.
XDG_STATE_HOME="$E2E_DIR/other.bin" session data.bin
e2e_keys M-t
e2e_wait_for " Mark name:"
e2e_keys x Enter
e2e_wait_for " Can't save the marks: Not a directory."
leave

mkdir -p "$E2E_DIR/dirstate/qob/marks"
XDG_STATE_HOME="$E2E_DIR/dirstate" session data.bin
e2e_wait_for " Can't read the marks: Is a directory."
e2e_keys M-t
e2e_wait_for " Mark name:"
e2e_keys x Enter
e2e_wait_for " Can't save the marks: Is a directory."
leave
[ "$(ls -A "$E2E_DIR/dirstate/qob" | tr '\n' ' ')" = "marks marks.lock " ] || fail "a failed change left: $(ls -A "$E2E_DIR/dirstate/qob")"

mkdir -p "$E2E_DIR/ro/qob"
cp "$state/marks" "$E2E_DIR/ro/qob/marks"
if mount --bind "$E2E_DIR/ro" "$E2E_DIR/ro" 2>/dev/null && mount -o remount,bind,ro "$E2E_DIR/ro" 2>/dev/null; then
    XDG_STATE_HOME="$E2E_DIR/ro" session data.bin
    e2e_keys M-j
    e2e_wait_for "00000002  4  tables"
    e2e_keys Delete
    e2e_wait_for " Can't save the marks: Read-only file system."
    e2e_wait_for "00000002  4  tables"
    esc
    leave
    umount "$E2E_DIR/ro"
else
    umount "$E2E_DIR/ro" 2>/dev/null || true
    echo "SKIP: no read-only bind mount"
fi

# A full disk: marks.new can't be written, so marks stays as it was and marks.new goes.
mkdir -p "$E2E_DIR/full"
if mount -t tmpfs -o size=64k qob-marks "$E2E_DIR/full" 2>/dev/null; then
    mkdir -p "$E2E_DIR/full/qob"
    cp "$state/marks" "$E2E_DIR/full/qob/marks"
    dd if=/dev/zero of="$E2E_DIR/full/filler" bs=4k 2>/dev/null || true
    XDG_STATE_HOME="$E2E_DIR/full" session data.bin
    e2e_keys M-t
    e2e_wait_for " Mark name:"
    e2e_keys f u l l Enter
    e2e_wait_for " Can't save the marks: No space left on device."
    leave
    cmp -s "$state/marks" "$E2E_DIR/full/qob/marks" || fail "a full disk changed the marks"
    [ "$(ls -A "$E2E_DIR/full/qob" | tr '\n' ' ')" = "marks marks.lock " ] || fail "a full disk left: $(ls -A "$E2E_DIR/full/qob")"
    umount "$E2E_DIR/full"
else
    echo "SKIP: can't mount a tmpfs"
fi

# kill -9 around a save: whenever it lands, marks is the old text or the new one, whole,
# and the next save leaves marks and marks.lock only.
at=256
for delay in 0 0.001 0.003 0.01 0.03; do
    old="$(cat "$state/marks")"
    at=$((at + 1))
    session -s "$at" data.bin
    e2e_keys M-t
    e2e_wait_for " Mark name:"
    e2e_keys k i l l Enter
    sleep "$delay"
    kill -9 "$(cat "$E2E_DIR/pid")"
    e2e_wait_dead
    now="$(cat "$state/marks")"
    [ "$now" = "$old" ] || [ "$now" = "$old
$real	$(printf %X "$at")	1	kill" ] || fail "after a kill -9 at $delay s: $(cat -A "$state/marks")"
done
session data.bin
e2e_keys M-t
e2e_wait_for " Mark name:"
e2e_keys Enter
e2e_wait_gone " Mark name:"
leave
[ "$(ls -A "$state" | tr '\n' ' ')" = "marks marks.lock " ] || fail "folder after the kills: $(ls -A "$state")"

# With -r and with -d the keys work and mark FILE; none of it wrote the file.
session -r data.bin
e2e_keys PageDown PageDown M-t
e2e_wait_for " Mark name:"
e2e_keys r o Enter
e2e_wait_gone " Mark name:"
leave
grep -q "^$real	280	1	ro$" "$state/marks" || fail "-r: $(cat "$state/marks")"
session -d data.bin other.bin
e2e_keys End End M-t
e2e_wait_for " Mark name:"
e2e_keys d i f f Enter
e2e_wait_gone " Mark name:"
e2e_keys M-j
e2e_wait_for "00000F9F  1  diff"
esc
leave
# A block device is keyed by its path.
truncate -s 1M "$E2E_DIR/disk.img"
if dev="$(losetup -f --show "$E2E_DIR/disk.img" 2>/dev/null)"; then
    session "$dev"
    e2e_keys M-t
    e2e_wait_for " Mark name:"
    e2e_keys d e v Enter
    e2e_wait_gone " Mark name:"
    leave
    grep -q "^$dev	0	1	dev$" "$state/marks" || fail "block device: $(cat "$state/marks")"
    losetup -d "$dev"
    dev=""
else
    echo "SKIP: losetup refused"
fi

after="$(stat -c '%s %Y.%y %Z.%z' "$file") $(sha256sum <"$file")"
[ "$after" = "$before" ] || fail "the file changed: $before, now $after"
echo "ok"
