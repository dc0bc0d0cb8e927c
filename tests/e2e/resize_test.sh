#!/usr/bin/env bash
# A terminal too small for the 80x25 screen shows why instead; grown back, the whole
# screen is drawn again. In a larger terminal the screen stands at the top left.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 4000 /dev/zero > "$E2E_DIR/data.bin"
e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
e2e_keys Right
e2e_wait_cursor 19,2

tmux -L "$E2E_SOCKET" resize-window -t main -x 60 -y 20
e2e_wait_for "qob needs a terminal of at least 80x25;"
e2e_wait_for "this one is 60x20."
e2e_keys Right  # keys still work while the message is up

tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 25
e2e_wait_for "Filename : DATA.BIN"
e2e_wait_cursor 22,2
e2e_screen | grep -q "qob needs" && fail "the message stayed"

tmux -L "$E2E_SOCKET" resize-window -t main -x 100 -y 30
e2e_wait_format '#{window_width}' 100
e2e_wait_for "Filename : DATA.BIN"
screen="$(e2e_screen)"
[[ "$(sed -n 1p <<<"$screen")" == "Offset "* ]] || fail "row 1 moved"
[[ "$(sed -n 25p <<<"$screen")" == "Filename : DATA.BIN"* ]] || fail "row 25 moved"
[ -z "$(sed -n 26,30p <<<"$screen" | tr -d ' ')" ] || fail "drawn below row 25"
e2e_wait_cursor 22,2

e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
