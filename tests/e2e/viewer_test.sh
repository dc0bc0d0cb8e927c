#!/usr/bin/env bash
# The viewer in a real terminal: the start-up frame, moving the cursor, a long burst of
# keys, the help screen, and Esc giving the terminal back in cooked mode. Run under
# both terminal types tmux offers.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 20000 /dev/zero | tr '\0' 'A' > "$E2E_DIR/data.bin"

for term in xterm-256color tmux-256color; do
    E2E_TERM=$term
    e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; stty -a; exec sleep 600"
    e2e_wait_for "Filename : DATA.BIN"
    screen="$(e2e_screen)"
    row() { sed -n "${1}p" <<<"$screen"; }
    [[ "$(row 1)" == "Offset          00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"* ]] || fail "$term: row 1: $(row 1)"
    [[ "$(row 2)" == "Hex.  -Dec."* ]] || fail "$term: row 2: $(row 2)"
    [[ "$(row 3)" == "000000-00000000 41 41 41 41 41 41 41 41-41 41"* ]] || fail "$term: row 3: $(row 3)"
    [[ "$(row 25)" == "Filename : DATA.BIN"*"│ Size : 00004E20-0000020000" ]] || fail "$term: row 25: $(row 25)"
    e2e_wait_cursor 16,2

    # Two bytes right and a line down: index 18, the third digit pair of row 4.
    e2e_keys Right Right Down
    e2e_wait_cursor 22,3
    e2e_keys Left
    e2e_wait_cursor 19,3

    # F1 shows the help screen; any key leaves it, the cursor back where it was.
    e2e_keys F1
    e2e_wait_for "Press Any Key To Continue."
    e2e_keys q
    e2e_wait_for "Hex.  -Dec."
    e2e_wait_cursor 19,3

    # 10,000 keys in one burst, none lost: offset 10000 is index 304 of the page at 0x25E0.
    e2e_keys Home
    e2e_wait_cursor 16,2
    e2e_keys -N 10000 Right
    e2e_wait_for "0025E0-00009696"
    e2e_wait_cursor 16,21

    e2e_keys Escape
    e2e_wait_for "EXIT=0"
    e2e_wait_format '#{alternate_on}' 0
    e2e_wait_format '#{cursor_flag}' 1
    modes="$(e2e_screen)"
    grep -q -- ' icanon' <<<"$modes" || fail "$term: terminal left without icanon"
    grep -q -- ' echo ' <<<"$modes" || fail "$term: terminal left without echo"
    grep -q -- '-icanon\|-echo ' <<<"$modes" && fail "$term: terminal left in raw mode"
    e2e_stop
done
exit 0
