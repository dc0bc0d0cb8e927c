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
