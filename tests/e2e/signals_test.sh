#!/usr/bin/env bash
# Signals from outside end or suspend qob with the terminal given back in cooked mode:
# every signal whose default action ends a process, the real-time ones included, in the
# foreground or the background; PIPE and XFSZ are ignored. Ctrl+C, Ctrl+S and Ctrl+Q
# typed in raw mode are only keys; Ctrl+Z suspends, and bg leaves qob stopped until fg.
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

# Enter lets the shell's fg bring qob back: the whole screen, the cursor where it was;
# then Esc ends it.
resume_and_leave() {
    e2e_keys Enter
    e2e_wait_format '#{alternate_on}' 1
    e2e_wait_for "Filename : DATA.BIN"
    e2e_wait_cursor 19,2
    e2e_keys Escape
    e2e_wait_for "EXIT=0"
    e2e_wait_format '#{alternate_on}' 0
    e2e_stop
}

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
    resume_and_leave
}

suspend_and_resume signal
suspend_and_resume key

# Job control in the background, under a shell as a user's: tmux starts its panes with
# SIGTTOU and SIGTTIN ignored, which would let a background process take the terminal,
# so the shell here gets them back to their defaults. kill_job kills job 1 and says
# GONE once its process is (the shell reports "Terminated" on its own).
in_job_shell() {
    cat >"$E2E_DIR/pane.sh" <<SCRIPT
cd '$E2E_DIR'
kill_job() {
    local pid=\$(jobs -p %1)
    kill %1
    while kill -0 \$pid 2>/dev/null; do sleep 0.1; done
    echo GONE
}
$1
exec sleep 600
SCRIPT
    e2e_start "env --default-signal=TTOU,TTIN bash '$E2E_DIR/pane.sh'"
}

# Started in the background, qob stops on the terminal; a kill (TERM, then CONT) or a
# timeout (the same) ends it all the same, and the terminal is as it was.
in_job_shell "set -m; '$QOB' data.bin & until jobs -l | grep -q Stopped; do sleep 0.1; done; echo STOPPED; kill_job; stty -a"
e2e_wait_for "STOPPED"
e2e_wait_for "GONE"
e2e_wait_for "Terminated"
expect_cooked "killed in the background"
e2e_stop
in_job_shell "timeout 1 '$QOB' data.bin; echo \"EXIT=\$?\"; stty -a"
e2e_wait_for "EXIT=124"
expect_cooked "timed out in the background"
e2e_stop

# Stopped from outside while it has the terminal, then killed in the background: it
# gives the terminal back from there, and ends.
in_job_shell "set -m; '$QOB' data.bin; echo \"STOPPED=\$?\"; kill_job; stty -a"
e2e_wait_for "Filename : DATA.BIN"
viewer_pid="$(ps -o pid= --ppid "$(tmux -L "$E2E_SOCKET" display -p -t main '#{pane_pid}')" | tr -d ' ')"
kill -s STOP "$viewer_pid"
e2e_wait_for "GONE"
e2e_wait_for "Terminated"
expect_cooked "stopped, then killed in the background"
e2e_stop

# Suspended and sent on with bg, qob stops again on the terminal until fg brings it back.
in_job_shell "set -m; '$QOB' data.bin; echo \"STOPPED=\$?\"; bg; until jobs -l | grep -q Stopped; do sleep 0.1; done; echo STOPPED AGAIN; read -r line; fg; echo \"EXIT=\$?\""
e2e_wait_for "Filename : DATA.BIN"
e2e_keys Right
e2e_wait_cursor 19,2
e2e_keys C-z
e2e_wait_for "STOPPED AGAIN"
e2e_wait_format '#{alternate_on}' 0
resume_and_leave
exit 0
