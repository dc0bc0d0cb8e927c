#!/usr/bin/env bash
# What qob sends to set the terminal up and give it back: the setting of "Alt sends
# Esc" (mode 1036) is saved before qob sets it and restored when it leaves, by Esc and
# by a signal. tmux ignores these modes itself, so the test reads the bytes qob sends.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 100 /dev/zero > "$E2E_DIR/data.bin"
log="$E2E_DIR/out.log"

# Starts qob once the pane's output is being recorded, and returns when it shows.
start_recorded() {
    : >"$log"
    e2e_start "cd '$E2E_DIR' && read -r _ && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
    tmux -L "$E2E_SOCKET" pipe-pane -o -t main "cat >>'$log'"
    e2e_keys Enter
    e2e_wait_for "Filename : DATA.BIN"
}

# Whether the record holds the byte strings given, in this order.
in_order() {
    python3 - "$log" "$@" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
at = 0
for want in sys.argv[2:]:
    found = data.find(want.encode().decode('unicode_escape').encode('latin-1'), at)
    if found < 0:
        sys.exit(f"missing after byte {at}: {want!r}")
    at = found + 1
PY
}

for how in esc term; do
    start_recorded
    if [ "$how" = esc ]; then
        e2e_keys Escape
    else
        pid="$(ps -o pid= --ppid "$(tmux -L "$E2E_SOCKET" display -p -t main '#{pane_pid}')" | tr -d ' ')"
        kill -TERM "$pid"
    fi
    e2e_wait_for "EXIT="
    in_order '\x1b[?1036s' '\x1b[?1036h' '\x1b[?1036r' || fail "leaving by $how: mode 1036 not saved and restored"
    # Nothing sets the mode again after it was restored.
    python3 - "$log" <<'PY' || fail "leaving by $how: mode 1036 set after the restore"
import sys
data = open(sys.argv[1], 'rb').read()
sys.exit(data.rfind(b'\x1b[?1036h') > data.rfind(b'\x1b[?1036r'))
PY
    e2e_stop
done
exit 0
