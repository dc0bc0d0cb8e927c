#!/usr/bin/env bash
# The colour depth follows the terminal: 24-bit inside tmux or with COLORTERM=truecolor,
# else the nearest 256-colour entries for a *-256color type, else the 16 ANSI colours.
# The offset column's yellow (VGA 14) shows which one was used.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

head -c 400 /dev/zero > "$E2E_DIR/data.bin"
cases=(
    "env:38;2;255;255;85"
    "env -u TMUX COLORTERM=truecolor:38;2;255;255;85"
    "env -u TMUX COLORTERM=:38;5;227"
    "env -u TMUX COLORTERM= TERM=xterm:93m"
)
for c in "${cases[@]}"; do
    setting="${c%%:*}"
    want="${c#*:}"
    e2e_start "cd '$E2E_DIR' && $setting '$QOB' data.bin"
    e2e_wait_for "Filename : DATA.BIN"
    row="$(tmux -L "$E2E_SOCKET" capture-pane -p -e -t main | sed -n 3p)"
    [[ "$row" == *$'\e['"$want"* ]] || fail "$setting: row 3 has no $want: $(cat -v <<<"$row")"
    e2e_stop
done
exit 0
