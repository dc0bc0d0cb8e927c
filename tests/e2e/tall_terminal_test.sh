#!/usr/bin/env bash
# The page grows with the terminal: at each size the page's last line, the command bar
# and the name line stand where they should, and PgDn moves by the page's bytes. A
# resize from 25 rows to 40 and back keeps the cursor's byte on screen, with the cursor
# on the last line, in the go-to field and in the calculator.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

python3 -c "import sys; sys.stdout.buffer.write(bytes(i * 7 % 251 for i in range(40000)))" > "$E2E_DIR/data.bin"
row() { e2e_screen | sed -n "$1p"; }
offset_of() { printf '%06X' "$1"; }
# Waits up to 10 s for row n to start with the text given.
wait_row() {
    local i
    for i in $(seq 1 200); do
        [[ "$(row "$1")" == "$2"* ]] && return 0
        sleep 0.05
    done
    fail "row $1 never started with: $2"
}

for size in "80 25" "80 24" "80 26" "80 40" "120 50"; do
    read -r E2E_WIDTH E2E_HEIGHT <<<"$size"
    if [ "$E2E_HEIGHT" = 24 ]; then lines=20; bar=23; else lines=$((E2E_HEIGHT - 5)); bar=$((E2E_HEIGHT - 2)); fi
    e2e_start "cd '$E2E_DIR' && '$QOB' data.bin"
    e2e_wait_for "F1=Help"
    [[ "$(row $((2 + lines)))" == "$(offset_of $((16 * (lines - 1))))"* ]] || fail "$size: the last line on row $((2 + lines))"
    [[ "$(row "$bar")" == "Alt+ │ (G)oto"* ]] || fail "$size: the bar is not on row $bar"
    [[ "$(row $((bar + 1)))" == *"F1=Help"* ]] || fail "$size: the bar's second row"
    if [ "$E2E_HEIGHT" -ge 25 ]; then
        [[ "$(row "$E2E_HEIGHT")" == "Filename : DATA.BIN"* ]] || fail "$size: the name line"
    fi
    e2e_keys PageDown
    e2e_wait_for "$(offset_of $((16 * lines)))-"
    [[ "$(row 3)" == "$(offset_of $((16 * lines)))"* ]] || fail "$size: PgDn did not move by the page"
    e2e_stop
done

# 25 rows, the cursor on the last line's first byte (0x130), then 40 rows and back.
E2E_WIDTH=80 E2E_HEIGHT=25
e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "F1=Help"
for _ in $(seq 1 19); do e2e_keys Down; done
e2e_wait_cursor 16,21
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 40
wait_row 40 "Filename : DATA.BIN"
e2e_wait_for "000220-"
[[ "$(row 3)" == "000000-"* ]] || fail "grown: the page's first byte moved"
[[ "$(row 38)" == "Alt+ "* ]] || fail "grown: the bar is not on row 38"
e2e_wait_cursor 16,21
e2e_keys Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down
e2e_wait_cursor 16,36
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 25
wait_row 25 "Filename : DATA.BIN"
# The cursor's line (0x220) does not fit the 20 lines: the page moves down until it does.
e2e_wait_for "0000F0-"
[[ "$(row 3)" == "0000F0-"* ]] || fail "shrunk: the page starts at $(row 3 | cut -c1-6)"
[[ "$(row 22)" == "000220-"* ]] || fail "shrunk: the cursor's line is not the last"
e2e_wait_cursor 16,21

# In the go-to field: it moves to the new bottom rows and goes on taking digits.
e2e_keys M-g 1
e2e_wait_for " Hex : 1"
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 40
wait_row 38 " Hex : 1"
wait_row 40 "Filename : DATA.BIN"
e2e_keys 2 3 4
e2e_wait_for " Hex : 1234"
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 25
wait_row 23 " Hex : 1234"
e2e_keys Enter
# Ten lines above the target's line: the page starts at 0x1190.
e2e_wait_for "001190-"
[[ "$(row 23)" == "Alt+ "* ]] || fail "the bar did not come back"

# In the calculator: from 30 rows on the box reaches row 27 (five more readings), the
# page's new lines below it.
e2e_keys M-c
e2e_wait_for "Calculator: pos"
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 40
wait_row 40 "Filename : DATA.BIN"
wait_row 28 "001320-"
[[ "$(row 3)" == *"╔"* && "$(row 27)" == *"╚"* ]] || fail "the box moved"
[[ "$(row 24)" == *"guid  {"* ]] || fail "no guid row at 40 rows: $(row 24)"
tmux -L "$E2E_SOCKET" resize-window -t main -x 80 -y 25
wait_row 25 "Filename : DATA.BIN"
e2e_keys Escape
e2e_wait_gone "Calculator: pos"
[[ "$(row 3)" == "001190-"* && "$(row 22)" == "0012C0-"* ]] || fail "the page under the box"
e2e_wait_cursor 28,12
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
