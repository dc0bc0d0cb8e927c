#!/usr/bin/env bash
# A terminal too small for the screen (below 80x24) shows why instead, and no key but Esc acts
# while it does: nothing moves, edits or saves unseen. Grown back, the whole screen is
# drawn again. In a larger terminal the screen stands at the top left, its page as tall
# as the terminal lets it be.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 4000 /dev/zero > "$E2E_DIR/data.bin"
cp "$E2E_DIR/data.bin" "$E2E_DIR/original.bin"
same_file() { cmp -s "$E2E_DIR/data.bin" "$E2E_DIR/original.bin"; }

e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
e2e_keys Right
e2e_wait_cursor 19,2

tmux -L "$E2E_SOCKET" resize-window -t main -x 60 -y 20
e2e_wait_for "qob needs a terminal of at least 80x24;"
e2e_wait_for "this one is 60x20."
e2e_wait_for "but Esc leaves. With unsaved changes"
# Unseen, no key moves, edits or saves.
e2e_keys Right PageDown End M-e 4 1 M-s y Enter
sleep 0.5
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 25
e2e_wait_for "Filename : DATA.BIN"
e2e_wait_cursor 19,2
screen="$(e2e_screen)"
grep -q "qob needs" <<<"$screen" && fail "the message stayed"
[[ "$(sed -n 3p <<<"$screen")" == "000000-00000000 00 00"* ]] || fail "the page moved unseen"
grep -q "Byte Change" <<<"$screen" && fail "a byte was edited unseen"
grep -q "Edit ON" <<<"$screen" && fail "editing was switched on unseen"
same_file || fail "the file changed unseen"

# With a change pending, Esc while small raises the way-out question, which takes no
# answer until it can be seen; there Esc goes back to the editor.
e2e_keys M-e 4 1
e2e_wait_for "000000-00000000 00 41 00"
tmux -L "$E2E_SOCKET" resize-window -t main -x 60 -y 20
e2e_wait_for "this one is 60x20."
e2e_keys Escape
sleep 0.3
e2e_keys y Enter
sleep 0.5
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 25
e2e_wait_for "Save Changes To File ?"
same_file || fail "an answer typed unseen saved the file"
e2e_keys Escape
e2e_wait_for "F1=Help"
e2e_screen | grep -q "000000-00000000 00 41 00" || fail "the change is gone"

# One row short, the file-name row goes and everything else stays; back to 25 it returns.
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 24
e2e_wait_format '#{window_height}' 24
for i in $(seq 1 200); do
    e2e_screen | grep -q "Filename" || break
    sleep 0.05
done
screen="$(e2e_screen)"
grep -q "Filename" <<<"$screen" && fail "the file-name row shows on 24 rows"
[[ "$(sed -n 24p <<<"$screen")" == *"F1=Help" ]] || fail "row 24 on 24 rows: $(sed -n 24p <<<"$screen")"
e2e_wait_cursor 22,2
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 25
e2e_wait_for "Filename : DATA.BIN"

tmux -L "$E2E_SOCKET" resize-window -t main -x 100 -y 30
e2e_wait_format '#{window_width}' 100
# Taller, the page fills the rows down to the bar, which moves to the new bottom rows.
e2e_wait_for "000180-00000384"
screen="$(e2e_screen)"
[[ "$(sed -n 1p <<<"$screen")" == "Offset "* ]] || fail "row 1 moved"
[[ "$(sed -n 27p <<<"$screen")" == "000180-00000384 00"* ]] || fail "row 27: $(sed -n 27p <<<"$screen")"
[[ "$(sed -n 28p <<<"$screen")" == "Alt+ "* ]] || fail "the bar is not on row 28"
[[ "$(sed -n 30p <<<"$screen")" == "Filename : DATA.BIN"* ]] || fail "the name line is not on row 30"
e2e_wait_cursor 22,2
e2e_keys M-a
sleep 0.3

# Without changes, Esc leaves while the terminal is small, and gives it back.
tmux -L "$E2E_SOCKET" resize-window -t main -x 40 -y 10
e2e_wait_for "this one is 40x10."
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_wait_format '#{alternate_on}' 0
same_file || fail "the file changed"
exit 0
