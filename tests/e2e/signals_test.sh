#!/usr/bin/env bash
# Signals from outside end or suspend qob with the terminal given back in cooked mode:
# every signal whose default action ends a process, the real-time ones included; PIPE
# and XFSZ are ignored. Ctrl+C, Ctrl+S and Ctrl+Q typed in raw mode are only keys;
# Ctrl+Z suspends.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 4000 /dev/zero > "$E2E_DIR/data.bin"

start_viewer() {
    e2e_start "cd '$E2E_DIR' && ulimit -c 0 && '$QOB' data.bin; echo \"EXIT=\$?\"; stty -a; exec sleep 600"
    e2e_wait_for "Filename : DATA.BIN"
    e2e_wait_format '#{alternate_on}' 1
    viewer_pid="$(ps -o pid= --ppid "$(tmux -L "$E2E_SOCKET" display -p -t main '#{pane_pid}')" | tr -d ' ')"
    [ -n "$viewer_pid" ] || fail "no qob process"
}

expect_cooked() {
    local what="$1" modes
    e2e_wait_format '#{alternate_on}' 0
    e2e_wait_format '#{cursor_flag}' 1
    modes="$(e2e_screen)"
    grep -q -- ' icanon' <<<"$modes" || fail "$what: terminal left without icanon"
    grep -q -- ' echo ' <<<"$modes" || fail "$what: terminal left without echo"
}

for sig in TERM HUP INT QUIT SEGV BUS FPE ILL ABRT TRAP SYS USR1 USR2 ALRM XCPU VTALRM PROF IO PWR STKFLT \
    RTMIN RTMAX; do
    start_viewer
    kill -s "$sig" "$viewer_pid"
    e2e_wait_for "EXIT=$((128 + $(kill -l "$sig")))"
    expect_cooked "SIG$sig"
    e2e_stop
done

# PIPE and XFSZ are ignored: the viewer is still there and moving after them.
start_viewer
kill -s PIPE "$viewer_pid"
kill -s XFSZ "$viewer_pid"
e2e_keys Right
e2e_wait_cursor 19,2
e2e_wait_format '#{alternate_on}' 1
e2e_stop

# Control keys are keys: the viewer is still there and moving after them. (Ctrl+Z
# suspends, but a stop can't reach the orphaned process group of this session.)
start_viewer
e2e_keys C-c C-z C-s C-q C-backslash Right
e2e_wait_cursor 19,2
e2e_stop

# A suspension, by SIGTSTP from outside or by Ctrl+Z typed, gives the terminal back; fg
# (SIGCONT) takes it again and draws the whole screen. Job control puts qob in a process
# group of its own, as an interactive shell does: the kernel discards stop signals to an
# orphaned group.
suspend_and_resume() {
    local how="$1"
    e2e_start "cd '$E2E_DIR' && set -m; '$QOB' data.bin; echo \"STOPPED=\$?\"; stty -a; read -r line; fg; echo \"EXIT=\$?\"; exec sleep 600"
    e2e_wait_for "Filename : DATA.BIN"
    e2e_keys Right
    e2e_wait_cursor 19,2
    if [ "$how" = signal ]; then
        viewer_pid="$(ps -o pid= --ppid "$(tmux -L "$E2E_SOCKET" display -p -t main '#{pane_pid}')" | tr -d ' ')"
        [ -n "$viewer_pid" ] || fail "no qob process"
        kill -s TSTP "$viewer_pid"
    else
        e2e_keys C-z
    fi
    e2e_wait_for "STOPPED=148"
    expect_cooked "suspended by $how"
    e2e_keys Enter
    e2e_wait_format '#{alternate_on}' 1
    e2e_wait_for "Filename : DATA.BIN"
    e2e_wait_cursor 19,2
    e2e_keys Escape
    e2e_wait_for "EXIT=0"
    e2e_wait_format '#{alternate_on}' 0
    e2e_stop
}

suspend_and_resume signal
suspend_and_resume key
exit 0
