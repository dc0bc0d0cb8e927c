#!/usr/bin/env bash
# A slow link under the real program: a paste's start marker, or a key's sequence, split
# over reads far apart is still one sequence. The paste goes in as a paste (nothing in it
# typed as keys), a sequence that never ends is dropped whole, and a lone Esc is Esc.
source "$(dirname "$0")/lib.sh"

head -c 64 /dev/zero >"$E2E_DIR/data.bin"
raw() { e2e_keys -l "$1"; }

e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
e2e_keys M-e
e2e_wait_for "(E)dit Enable/Disable"

# ESC [ 2 0, a pause, 0 ~ and the paste: the bytes 04 14 from the cursor, and the ESC s
# and y inside the paste are bytes of it, not Alt+S and its answer.
raw $'\e[20'
sleep 0.2
raw $'0~04 14\e[201~'
e2e_wait_for "000000-00000000 04 14 00"
# A cursor key's sequence in three slow pieces moves the cursor once.
raw $'\e['
sleep 0.2
raw '1\;'  # tmux takes a trailing ; for its own
sleep 0.2
raw '5D'
e2e_wait_cursor 19,2
# A sequence left unfinished is dropped after its wait: the digit after it types.
raw $'\e[1;5'
sleep 1.3
raw 'A'
e2e_wait_for "000000-00000000 04 A4 00"
# A sequence too long to wait for is dropped up to its final byte: none of its 300
# digits types; the B after it does.
raw $'\e['"$(printf '1%.0s' $(seq 300))"'A'
sleep 0.3
raw 'B'
e2e_wait_for "000000-00000000 04 AB 00"
e2e_screen | grep -q "^000000-00000000 04 AB 00 00 00" || fail "the long sequence typed: $(e2e_screen | sed -n 3p)"

e2e_keys Escape
e2e_wait_for "Save Changes To File ?"
e2e_keys n
e2e_wait_for "EXIT=0"
exit 0
