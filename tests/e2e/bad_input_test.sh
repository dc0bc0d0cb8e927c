#!/usr/bin/env bash
# Names that lead to no regular file get the usage line; a file cut short or removed
# while qob shows it reads as short pages.
source "$(dirname "$0")/lib.sh"

d="$E2E_DIR"
mkfifo "$d/fifo"
python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('$d/sock')"
long="$(printf 'a%.0s' $(seq 1 4096))"

for name in "" "$long" "$d/fifo" "$d/sock" /dev/null; do
    set +e
    out="$("$QOB" "$name" 2>/dev/null </dev/null)"
    rc=$?
    set -e
    [ "$rc" = 0 ] || fail "'${name:0:40}': exit code $rc"
    [ "$out" = "Usage : QOB Filename" ] || fail "'${name:0:40}': printed '$out'"
done

# The reason for a missing name goes to standard error with its control bytes as '?'.
set +e
err="$("$QOB" "$d/"$'\x1b[2Jgone.bin' 2>&1 >/dev/null </dev/null)"
set -e
[ "$err" = "qob: $d/?[2Jgone.bin: No such file or directory" ] || fail "missing control name: told '$err'"

# A name's control bytes never reach the terminal in a message: as another user, the
# file in a folder closed to that user can't be opened, and the message names it.
if setpriv --reuid=65534 --regid=65534 --clear-groups "$QOB" </dev/null >/dev/null 2>&1; then
    chmod 755 "$d"
    mkdir "$d/"$'esc\x1b[2J.dir'
    touch "$d/"$'esc\x1b[2J.dir/f.bin'
    chmod 700 "$d/"$'esc\x1b[2J.dir'
    set +e
    out="$(setpriv --reuid=65534 --regid=65534 --clear-groups "$QOB" "$d/"$'esc\x1b[2J.dir/f.bin' 2>&1 </dev/null)"
    set -e
    grep -qF "esc?[2J.dir/f.bin" <<<"$out" || fail "control name: printed '$out'"
    if grep -q $'\x1b' <<<"$out"; then fail "control name: escape code in the message"; fi
else
    echo "skipped the control-name message: can't run qob as another user"
fi

# The largest file of 32-bit offsets opens, and its last page is reachable.
truncate -s 4294967295 "$d/max.bin"
e2e_start "'$QOB' '$d/max.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "FFFFFFFF-4294967295"
e2e_keys End End
e2e_wait_for "FFFFFFF0-"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# Cut short, then removed, while shown: every key still works and Esc leaves normally.
head -c 5000 /dev/urandom >"$d/shrink.bin"
e2e_start "'$QOB' '$d/shrink.bin'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "00001388-0000005000"
e2e_keys PageDown PageDown End
truncate -s 100 "$d/shrink.bin"
e2e_keys Home PageDown End Up Down Left Right PageUp M-e 4 1 M-a
rm "$d/shrink.bin"
e2e_keys Home PageDown End Down Right Escape
e2e_wait_for "EXIT=0"
[ ! -e "$d/shrink.bin" ] || fail "a removed file was created again"
exit 0
