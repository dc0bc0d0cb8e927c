# Helpers for end-to-end tests: the real qob binary in a detached tmux server of its own,
# 80x25, TERM=xterm-256color, a UTF-8 locale. Source it; QOB is the binary under test.
set -euo pipefail

QOB="${1:?usage: $0 path/to/qob}"
E2E_SOCKET="qob-e2e-$$-$RANDOM"
E2E_DIR="$(mktemp -d)"
# qob keeps its marks under the state folder: every test has its own, never the user's.
export XDG_STATE_HOME="$E2E_DIR/state"

e2e_cleanup() {
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# The terminal type the program is shown; a test may set another before e2e_start.
E2E_TERM="${E2E_TERM:-xterm-256color}"

# The window's height and width; a test may set others (24 rows, 120 columns) before
# e2e_start.
E2E_HEIGHT="${E2E_HEIGHT:-25}"
E2E_WIDTH="${E2E_WIDTH:-80}"

# Starts a session running the command given (a shell command line) in a window of
# E2E_WIDTH x E2E_HEIGHT, 80x25 unless the test set another size.
e2e_start() {
    tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -x "$E2E_WIDTH" -y "$E2E_HEIGHT" -s main \
        -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM="$E2E_TERM" -e XDG_STATE_HOME="$XDG_STATE_HOME" "$*"
    tmux -L "$E2E_SOCKET" set -g remain-on-exit on
    tmux -L "$E2E_SOCKET" set -sg escape-time 10
}

# Ends the session and its server; the next e2e_start uses a server of its own, so it
# does not race the old one's shutdown.
e2e_stop() {
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    E2E_SOCKET="qob-e2e-$$-$RANDOM"
}

e2e_keys() { tmux -L "$E2E_SOCKET" send-keys -t main "$@"; }
e2e_screen() { tmux -L "$E2E_SOCKET" capture-pane -p -t main; }
e2e_cursor() { tmux -L "$E2E_SOCKET" display -p -t main '#{cursor_x},#{cursor_y}'; }
e2e_dead() { [ "$(tmux -L "$E2E_SOCKET" display -p -t main '#{pane_dead}')" = 1 ]; }
e2e_exit_status() { tmux -L "$E2E_SOCKET" display -p -t main '#{pane_dead_status}'; }
# Pastes the text given as a terminal would: `paste-buffer -p` brackets it once qob has
# turned bracketed paste on, and -r keeps its line breaks as they are.
e2e_paste() {
    tmux -L "$E2E_SOCKET" set-buffer -- "$1"
    tmux -L "$E2E_SOCKET" paste-buffer -p -r -t main
}

# Waits up to 10 s for the screen to hold the fixed text given.
e2e_wait_for() {
    local text="$1" i
    for i in $(seq 1 200); do
        if e2e_screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    echo "FAIL: screen never showed: $text" >&2
    e2e_screen >&2
    return 1
}

# Waits up to 10 s for the fixed text given to leave the screen.
e2e_wait_gone() {
    local text="$1" i
    for i in $(seq 1 200); do
        if ! e2e_screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    echo "FAIL: screen still shows: $text" >&2
    e2e_screen >&2
    return 1
}

# Waits up to 10 s for the program to end.
e2e_wait_dead() {
    local i
    for i in $(seq 1 200); do
        if e2e_dead; then return 0; fi
        sleep 0.05
    done
    echo "FAIL: program did not end" >&2
    e2e_screen >&2
    return 1
}

# Waits up to 10 s for the cursor to stand at x,y (0-based, as tmux counts).
e2e_wait_cursor() {
    local want="$1" i
    for i in $(seq 1 200); do
        if [ "$(e2e_cursor)" = "$want" ]; then return 0; fi
        sleep 0.05
    done
    echo "FAIL: cursor at $(e2e_cursor), not $want" >&2
    return 1
}

# Waits up to 10 s for a tmux format (e.g. '#{alternate_on}') to give the value.
e2e_wait_format() {
    local format="$1" want="$2" i
    for i in $(seq 1 200); do
        if [ "$(tmux -L "$E2E_SOCKET" display -p -t main "$format")" = "$want" ]; then return 0; fi
        sleep 0.05
    done
    echo "FAIL: $format is $(tmux -L "$E2E_SOCKET" display -p -t main "$format"), not $want" >&2
    return 1
}

fail() {
    echo "FAIL: $*" >&2
    e2e_screen >&2 || true
    exit 1
}

# A small disk to fill: a 256 KiB tmpfs at $small (E2E_DIR/small), unmounted at the end.
# The test is skipped where it can't be mounted.
e2e_small_tmpfs() {
    small="$E2E_DIR/small"
    mkdir -p "$small"
    if ! mount -t tmpfs -o size=256k qob-e2e "$small" 2>/dev/null; then
        echo "SKIP: can't mount a tmpfs"
        exit 0
    fi
    trap 'umount -l "$small" 2>/dev/null || true; e2e_cleanup' EXIT
}

# $as_user: a command prefix that runs root without the capabilities that would hide a
# fault (CAP_DAC_OVERRIDE writes a 0444 file, CAP_FSETID keeps set-ID bits through a
# write). The test is skipped where they can't be dropped.
e2e_as_user() {
    as_user="setpriv --inh-caps=-dac_override,-fsetid --bounding-set=-dac_override,-fsetid"
    if ! $as_user true 2>/dev/null; then
        echo "SKIP: can't drop capabilities"
        exit 0
    fi
}

# Go to offset (Alt+G) with the hexadecimal offset given, waiting for the field to close.
e2e_go_to() {
    e2e_keys M-g
    e2e_wait_for " Hex :"
    e2e_keys -l "$1"
    e2e_keys Enter
    e2e_wait_gone " Hex :"
}

# tmux's clipboard (set-clipboard on), and a wait of up to 5 s for it to hold the text given.
e2e_buffer() { tmux -L "$E2E_SOCKET" show-buffer 2>/dev/null || true; }
e2e_wait_buffer() {
    for _ in $(seq 1 100); do
        [ "$(e2e_buffer)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the clipboard holds '$(e2e_buffer)', not '$1'"
}
