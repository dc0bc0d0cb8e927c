#!/usr/bin/env bash
# The notes a new user gets on row 23 in the bar's look, each cleared by the next key:
# typing with editing off says how to turn it on (or, opened with -r, that it can't be),
# and a save that wrote everything says how many bytes went to which file.
source "$(dirname "$0")/lib.sh"

off=" Editing is off: Alt+E (F8) turns it on."
printf 'ABCDEFGHIJKLMNOP' >"$E2E_DIR/data.bin"
row() { e2e_screen | sed -n "${1}p"; }

e2e_start "cd '$E2E_DIR' && '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
# A hex digit in the hex pane, then a character of two UTF-8 bytes in the character
# pane: its second byte belongs to the same key and leaves the note standing.
e2e_keys 4
e2e_wait_for "$off"
[[ "$(row 23)" == "$off"* ]] || fail "the note is not on row 23: $(row 23)"
e2e_keys Right
e2e_wait_gone "$off"
e2e_wait_for "(G)oto File Offset"
e2e_keys M-m
e2e_keys -l "é"
e2e_wait_for "$off"
sleep 0.2
e2e_screen | grep -qF "$off" || fail "the character's second byte took the note away"
e2e_screen | grep -qF "41 42 43 44" || fail "typing with editing off changed a byte"
e2e_keys Left
e2e_wait_gone "$off"

# A save that wrote everything: the count and the name as given on the command line.
e2e_keys M-e Right z
e2e_wait_for "41 7A 43"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys y
e2e_wait_for " Saved 1 byte to data.bin."
[ "$(head -c 3 "$E2E_DIR/data.bin")" = AzC ] || fail "the save wrote $(head -c 3 "$E2E_DIR/data.bin")"
e2e_keys x y
e2e_wait_gone " Saved 1 byte"
e2e_keys M-s
e2e_wait_for "Save Changes To File ?"
e2e_keys Enter
e2e_wait_for " Saved 2 bytes to data.bin."
e2e_keys Right
e2e_wait_gone " Saved 2 bytes"
e2e_keys Escape
e2e_wait_for "EXIT=0"
[ "$(head -c 4 "$E2E_DIR/data.bin")" = Azxy ] || fail "the second save wrote $(head -c 4 "$E2E_DIR/data.bin")"
e2e_stop

# Opened with -r, typing tells why no key will ever edit.
e2e_start "cd '$E2E_DIR' && '$QOB' -r data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
e2e_keys 4
e2e_wait_for " Opened read-only (-r): editing is off."
e2e_screen | grep -qF "$off" && fail "-r told how to turn editing on"
e2e_keys Right
e2e_wait_gone " Opened read-only (-r)"
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
