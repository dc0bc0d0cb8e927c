#!/usr/bin/env bash
# Soak: 30 seconds of random keys (movement, edits in both panes, the commands, the search
# and go-to fields with random input), then a scripted edit and save. qob stays alive
# throughout, and the file ends as the original with exactly the scripted edits.
source "$(dirname "$0")/lib.sh"

seconds="${QOB_SOAK_SECONDS:-30}"
file="$E2E_DIR/soak.bin"
head -c 3000 /dev/urandom >"$file"
# The scripted edit at the end changes the first two bytes: they must differ from it.
printf '\0\0' | dd of="$file" conv=notrunc status=none
cp "$file" "$E2E_DIR/original.bin"

e2e_start "$QOB $file; echo qob-exit=\$?; sleep 30"
e2e_wait_for "Offset"

# No Esc and no Alt+S: neither a save nor the end of the program can happen at random.
keys=(Up Down Left Right PageUp PageDown Home End BSpace Enter Tab IC DC F1
      M-e M-m M-f M-r M-g M-a 0 1 2 3 4 5 6 7 8 9 a b c d e f g y n Y N space)
RANDOM=7
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
    batch=()
    for _ in 1 2 3 4 5 6 7 8; do batch+=("${keys[RANDOM % ${#keys[@]}]}"); done
    e2e_keys "${batch[@]}"
    if e2e_screen | grep -q "qob-exit="; then
        echo "FAIL: qob ended during the random keys" >&2
        e2e_screen >&2
        exit 1
    fi
    sleep 0.02
done

# The screen once qob has drawn all it had to: the same twice a tenth of a second apart
# (at most 10 s).
settled_screen() {
    local last now i
    last="$(e2e_screen)"
    for i in $(seq 1 100); do
        sleep 0.1
        now="$(e2e_screen)"
        [ "$now" = "$last" ] && break
        last="$now"
    done
    printf '%s\n' "$last"
}

# The command bar's second row: the first may hold the note that Insert and Delete show.
bar="(R)estart Search"
# Leave whatever dialog the random keys left open; Esc only once the screen has caught up
# and still shows no command bar, as Esc at the bar would leave qob.
for _ in $(seq 1 40); do
    screen="$(settled_screen)"
    if sed -n 24p <<<"$screen" | grep -qF "$bar" && ! grep -qF "Press Any Key" <<<"$screen"; then break; fi
    e2e_keys Escape
done
e2e_screen | sed -n 24p | grep -qF "$bar" || { echo "FAIL: could not get back to the command bar" >&2; e2e_screen >&2; exit 1; }

# Throw the random edits away, then edit offsets 0 and 1 in the hexadecimal pane and save.
# The random keys left the edit state and the pane unknown: at 100 columns the side
# panel says both in words, so every step waits for what it shows.
tmux -L "$E2E_SOCKET" resize-window -t main -x 100 -y 25
e2e_wait_for "Edit   "
e2e_keys M-a Home Home
e2e_wait_for "Changes 0/1000"
e2e_wait_for "Offset 0h"
if e2e_screen | grep -qF "Edit   off"; then
    e2e_keys M-e
    e2e_wait_gone "Edit   off"
fi
if e2e_screen | grep -qF "Edit   text"; then
    e2e_keys M-m
fi
e2e_wait_for "Edit   hex"
e2e_wait_cursor 16,2
e2e_keys 4 1 4 2
e2e_wait_for "000000-00000000 41 42 "
e2e_wait_for "Changes 2/1000"
e2e_keys M-s
e2e_wait_for "[Y/N/ENTER/ESC]"
e2e_keys y
e2e_wait_for "Changes 0/1000"
e2e_wait_gone "[Y/N/ENTER/ESC]"
e2e_keys Escape
e2e_wait_for "qob-exit=0"

python3 - "$E2E_DIR/original.bin" "$file" <<'PY'
import sys
want = bytearray(open(sys.argv[1], 'rb').read())
want[0:2] = b'\x41\x42'
got = open(sys.argv[2], 'rb').read()
if got != bytes(want):
    diff = [i for i in range(max(len(got), len(want))) if i >= len(got) or i >= len(want) or got[i] != want[i]]
    sys.exit(f"FAIL: file differs from the model at offsets {diff[:10]} (lengths {len(got)} vs {len(want)})")
PY
echo "soak: alive for ${seconds}s, file as saved"
