#!/usr/bin/env bash
# Bracketed paste and mouse reports are on while qob holds the terminal and off on every
# way out: Esc, a fatal signal, a hang-up and a suspend (on again after fg); --no-mouse
# leaves the mouse to the terminal. tmux shows the mouse modes in its formats; the paste
# mode shows in what a shell reads from `paste-buffer -p` once qob is gone, which tmux
# brackets only while the mode is on.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 4000 /dev/zero > "$E2E_DIR/data.bin"

# The shell's check, after qob: a paste of "hi" read as a plain line, or not.
check_paste='IFS= read -r line; if [ "$line" = hi ]; then echo PASTE=plain; else echo PASTE=bracketed; fi'

mouse_modes() { tmux -L "$E2E_SOCKET" display -p -t main '#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}'; }

expect_mouse() {
    local want="$1" what="$2" i
    for i in $(seq 1 200); do
        [ "$(mouse_modes)" = "$want" ] && return 0
        sleep 0.05
    done
    fail "$what: mouse modes $(mouse_modes), not $want"
}

paste_hi() {
    tmux -L "$E2E_SOCKET" set-buffer hi
    tmux -L "$E2E_SOCKET" paste-buffer -p -t main
    e2e_keys Enter
}

viewer_pid() { ps -o pid= --ppid "$(tmux -L "$E2E_SOCKET" display -p -t main '#{pane_pid}')" | tr -d ' '; }

# Every way out: the modes off, and the shell after qob reads a plain paste.
for how in esc term hup; do
    e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; $check_paste; exec sleep 600"
    e2e_wait_for "Filename : DATA.BIN"
    expect_mouse 111 "running"
    case "$how" in
    esc) e2e_keys Escape ;;
    term) kill -TERM "$(viewer_pid)" ;;
    hup) kill -HUP "$(viewer_pid)" ;;
    esac
    e2e_wait_for "EXIT="
    expect_mouse 000 "after leaving by $how"
    paste_hi
    e2e_wait_for "PASTE=plain"
    e2e_stop
done

# A suspend gives both modes back and fg takes them again. Job control puts qob in a
# process group of its own, without which the kernel discards the stop.
e2e_start "cd '$E2E_DIR' && set -m; '$QOB' data.bin; echo \"STOPPED=\$?\"; $check_paste; read -r _; fg; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
expect_mouse 111 "before the suspend"
e2e_keys C-z
e2e_wait_for "STOPPED=148"
expect_mouse 000 "suspended"
paste_hi
e2e_wait_for "PASTE=plain"
e2e_keys Enter
e2e_wait_for "Filename : DATA.BIN"
expect_mouse 111 "resumed"
e2e_keys Escape
e2e_wait_for "EXIT=0"
expect_mouse 000 "after the resume and Esc"
e2e_stop

# --no-mouse: no mouse mode at any time.
e2e_start "cd '$E2E_DIR' && '$QOB' --no-mouse data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
expect_mouse 000 "with --no-mouse"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
exit 0
