#!/usr/bin/env bash
# A selection made by a drag in the real program under tmux is complete at the release:
# the wheel, moves and clicks leave its bytes as they are, and Alt+W copies those; Alt+K
# then starts another, which grows with the moves as ever.
source "$(dirname "$0")/lib.sh"

head -c 1000 /dev/urandom >"$E2E_DIR/data.bin"
# An SGR mouse report at a 1-based cell, as a terminal sends it.
mouse() { e2e_keys -l $'\e'"[<$1;$2;$3$4"; }
title() { e2e_wait_format '#{pane_title}' "qob: data.bin (1000 bytes) @ $1"; }

e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"

# From byte 0 (row 3) to byte 0x13 (row 4, its digits at column 26): 20 bytes.
mouse 0 17 3 M
mouse 32 26 4 M
mouse 0 26 4 m
title "13, 20 bytes selected"
# Three wheel notches, a move and a click elsewhere: still those 20 bytes.
mouse 65 40 10 M
mouse 65 40 10 M
mouse 65 40 10 M
title "A3, 20 bytes selected"
e2e_keys Down
title "B3, 20 bytes selected"
mouse 0 20 6 M
mouse 0 20 6 m
title "31, 20 bytes selected"
e2e_keys M-w
e2e_wait_for " Copy 20 bytes as (H)ex, (C) array, (B)ase64, or to a (F)ile?"
e2e_keys Escape
e2e_wait_gone " Copy 20 bytes"
# Alt+K starts another from the cursor, and it grows with the moves.
e2e_keys M-k Right Right
title "33, 3 bytes selected"
e2e_keys Escape
title "33"
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
