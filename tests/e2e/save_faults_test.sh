#!/usr/bin/env bash
# Saves of the real program against real faults, as root without the capabilities that
# would hide them (CAP_DAC_OVERRIDE lets root write a 0444 file, CAP_FSETID keeps writes
# from clearing set-ID bits): a full disk whose box is answered by a signal, a hang-up or
# Abort; another program's chmod, truncate or FIFO meanwhile; the file size limit. After
# each: the file holds its old bytes or the edits, its length and mode are as they were,
# and the terminal is back in cooked mode.
source "$(dirname "$0")/lib.sh"

e2e_small_tmpfs
e2e_as_user

# A sparse 1 MiB file on a full disk: its first 16 bytes are data, a byte written at
# 700000 (0xAAE60) needs a block the disk no longer has.
make_sparse_file() {
    rm -f "$small/filler" "$small/data.bin"
    printf 'aaaaaaaaaaaaaaaa' >"$small/data.bin"
    truncate -s 1M "$small/data.bin"
    cp "$small/data.bin" "$E2E_DIR/old.bin"
    chmod "$1" "$small/data.bin"
    head -c 1M /dev/zero >"$small/filler" 2>/dev/null || true
}

# Runs qob on the file given in the session, then reports its exit and the terminal.
start_qob() {
    local file="$1"
    e2e_start "cd '$E2E_DIR' && ulimit -c 0 && ${WRAP:-} $as_user '$QOB' '$file'; echo \"EXIT=\$?\"; stty -a; exec sleep 600"
    e2e_wait_for "Filename : "
    qob_pid="$(ps -o pid= --ppid "$(tmux -L "$E2E_SOCKET" display -p -t main '#{pane_pid}')" | tr -d ' ')"
    [ -n "$qob_pid" ] || fail "no qob process"
}

# Edits the byte at the hex offset given to 5A.
edit_byte_at() {
    e2e_keys M-g
    e2e_wait_for " Hex :"
    e2e_keys $(sed 's/./& /g' <<<"$1") Enter
    e2e_wait_for "(G)oto File Offset"
    e2e_keys M-e 5
    e2e_wait_for "Byte Change"
    e2e_keys a
    e2e_wait_for "-00700000 5A"
}

# Alt+S, Yes, and the full disk's box waits.
save_into_full_disk() {
    e2e_keys M-s
    e2e_wait_for "Save Changes"
    e2e_keys y
    e2e_wait_for "ERROR : Insufficient Disk Space"
}

expect_mode() {
    [ "$(stat -c %a "$1")" = "$2" ] || fail "$3: mode is $(stat -c %a "$1"), not $2"
}

expect_cooked() {
    local modes
    e2e_wait_format '#{alternate_on}' 0
    modes="$(e2e_screen)"
    grep -q -- ' icanon' <<<"$modes" || fail "$1: terminal left without icanon"
    grep -q -- ' echo ' <<<"$modes" || fail "$1: terminal left without echo"
}

wait_gone() {
    local i
    for i in $(seq 1 200); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    fail "qob $1 still runs"
}

# A fatal signal while the box of a save that added the write bit waits.
for sig in TERM HUP INT USR1 ALRM; do
    make_sparse_file 444
    start_qob "$small/data.bin"
    edit_byte_at AAE60
    save_into_full_disk
    kill -s "$sig" "$qob_pid"
    e2e_wait_for "EXIT=$((128 + $(kill -l "$sig")))"
    expect_mode "$small/data.bin" 444 "SIG$sig while the box waits"
    expect_cooked "SIG$sig while the box waits"
    cmp -s "$small/data.bin" "$E2E_DIR/old.bin" || fail "SIG$sig: the file changed"
    e2e_stop
done

# The same for a file that had its owner's write bit: the set-ID bits the failed write
# cleared come back on the way out by the signal.
for mode in 4644 6755; do
    make_sparse_file "$mode"
    start_qob "$small/data.bin"
    edit_byte_at AAE60
    save_into_full_disk
    kill -s TERM "$qob_pid"
    e2e_wait_for "EXIT=143"
    expect_mode "$small/data.bin" "$mode" "SIGTERM while the box of a $mode file waits"
    e2e_stop
done

# The terminal hangs up while the box waits.
make_sparse_file 444
start_qob "$small/data.bin"
edit_byte_at AAE60
save_into_full_disk
tmux -L "$E2E_SOCKET" kill-server
wait_gone "$qob_pid"
expect_mode "$small/data.bin" 444 "hang-up while the box waits"
e2e_stop

# Abort in the box fails the save: the mode back, the change kept, editing goes on, and
# the change saves once there is room.
make_sparse_file 444
start_qob "$small/data.bin"
edit_byte_at AAE60
save_into_full_disk
e2e_keys a
e2e_wait_for "Save failed while writing the file: No space left on device."
e2e_wait_for "Changes are kept. Press Any Key To Continue."
expect_mode "$small/data.bin" 444 "Abort in the box"
e2e_keys Space
e2e_wait_for "F1=Help"
rm -f "$small/filler"
e2e_keys M-s
e2e_wait_for "Anyways ?"
e2e_keys y
e2e_wait_for "F1=Help"
e2e_keys Escape
e2e_wait_for "EXIT=0"
expect_mode "$small/data.bin" 444 "the save after Abort"
[ "$(od -An -tx1 -j 700000 -N1 "$small/data.bin" | tr -d ' ')" = 5a ] || fail "the kept change was not saved"
[ "$(stat -c %s "$small/data.bin")" = 1048576 ] || fail "the length changed"
e2e_stop

# Shortened by another program while the box waits: Retry refuses to lengthen it.
make_sparse_file 644
start_qob "$small/data.bin"
edit_byte_at AAE60
save_into_full_disk
truncate -s 4096 "$small/data.bin"
rm -f "$small/filler"
e2e_keys r
e2e_wait_for "Save failed: the file is shorter now than when it was opened."
[ "$(stat -c %s "$small/data.bin")" = 4096 ] || fail "the retried write lengthened the file"
e2e_keys Space
e2e_wait_for "F1=Help"
e2e_stop

# A /proc file has length 0 but bytes: a change to one lies past its length, which the
# save says (and keeps the change) whether or not the user may open the file for writing.
for who in "$as_user" ""; do
    e2e_start "cd '$E2E_DIR' && $who '$QOB' /proc/self/maps; echo \"EXIT=\$?\"; exec sleep 600"
    e2e_wait_for "Filename : /PROC/SELF/MAPS"
    e2e_keys M-e 4
    e2e_wait_for "Byte Change"
    e2e_keys 1 M-s
    e2e_wait_for "Save Changes"
    e2e_keys y
    e2e_wait_for "Save failed: a change lies past the file's length (0 bytes)."
    e2e_wait_for "Changes are kept. Press Any Key To Continue."
    e2e_keys Space
    e2e_wait_for "F1=Help"
    e2e_screen | grep -q "^000000-00000000 41 " || fail "/proc file${who:+ as a user}: the change was not kept"
    e2e_stop
done

# Another program's chmod while the question waits stands.
printf 'abcdefghijklmnop' >"$E2E_DIR/plain.bin"
chmod 444 "$E2E_DIR/plain.bin"
start_qob "$E2E_DIR/plain.bin"
e2e_keys M-e 4
e2e_wait_for "Byte Change"
e2e_keys 1
e2e_keys M-s
e2e_wait_for "Anyways ?"
chmod 600 "$E2E_DIR/plain.bin"
e2e_keys y
e2e_wait_for "F1=Help"
expect_mode "$E2E_DIR/plain.bin" 600 "chmod while the question waits"
[ "$(head -c 1 "$E2E_DIR/plain.bin")" = A ] || fail "the byte was not saved"
e2e_stop

# Set-ID bits the writes clear come back.
printf 'abcdefghijklmnop' >"$E2E_DIR/setid.bin"
chmod 6755 "$E2E_DIR/setid.bin"
start_qob "$E2E_DIR/setid.bin"
e2e_keys M-e 4
e2e_wait_for "Byte Change"
e2e_keys 1
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "F1=Help"
expect_mode "$E2E_DIR/setid.bin" 6755 "set-ID bits after a save"
[ "$(head -c 1 "$E2E_DIR/setid.bin")" = A ] || fail "the byte was not saved"
e2e_stop

# A FIFO put at the name: the plain message, no box, nothing blocks.
printf 'abcdefghijklmnop' >"$E2E_DIR/fifo.bin"
start_qob "$E2E_DIR/fifo.bin"
e2e_keys M-e 4
e2e_wait_for "Byte Change"
e2e_keys 1
rm "$E2E_DIR/fifo.bin"
mkfifo "$E2E_DIR/fifo.bin"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "Save failed: the file was replaced or removed by another program."
e2e_screen | grep -q "Drive Not Ready" && fail "a FIFO got the device box"
e2e_keys Space
e2e_wait_for "F1=Help"
e2e_stop

# Past the file size limit a write fails with EFBIG instead of SIGXFSZ ending qob.
head -c 1M /dev/zero >"$E2E_DIR/big.bin"
WRAP="ulimit -f 100 &&" start_qob "$E2E_DIR/big.bin"
edit_byte_at AAE60
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for "Save failed while writing the file: File too large."
e2e_wait_for "Changes are kept. Press Any Key To Continue."
e2e_keys Space
e2e_wait_for "F1=Help"
e2e_keys Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys n
e2e_wait_for "EXIT=0"
cmp -s "$E2E_DIR/big.bin" <(head -c 1M /dev/zero) || fail "the file past the limit changed"
e2e_stop
exit 0
