#!/usr/bin/env bash
# qob -d FILE OTHER through the real binary: the refusals of the option, the difference
# look on the first page, and the window title with both names.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/a.bin"
other="$E2E_DIR/b.bin"
head -c 4096 /dev/urandom >"$file"
cp "$file" "$other"
# One byte differs at offset 0x21 (row 5, the second byte of the line's third pair).
printf '\x00' | dd of="$other" bs=1 seek=33 conv=notrunc status=none
[ "$(head -c 34 "$file" | tail -c 1 | od -An -tx1)" != " 00" ] || printf '\x01' | dd of="$other" bs=1 seek=33 conv=notrunc status=none

# Refusals: exit 1, the reason on standard error, nothing on standard output.
mkdir "$E2E_DIR/folder"
while IFS='|' read -r args want; do
    set +e
    out="$("$QOB" $args 2>"$E2E_DIR/err" </dev/null)"
    rc=$?
    set -e
    [ "$rc" = 1 ] || fail "'$args': exit code $rc"
    [ -z "$out" ] || fail "'$args': printed '$out' on standard output"
    [ "$(head -n 1 "$E2E_DIR/err")" = "qob: $want" ] || fail "'$args': told '$(cat "$E2E_DIR/err")'"
done <<LIST
-d $file|option -d needs two names: FILE and OTHER
--diff|option -d needs two names: FILE and OTHER
-d $file $E2E_DIR/missing|$E2E_DIR/missing: No such file or directory
-d $file $E2E_DIR/folder|$E2E_DIR/folder: Is a directory
LIST

# OTHER read-only: a file without write permission, and -r on FILE, open as ever.
chmod 0444 "$other"
before="$(md5sum <"$other")"
e2e_start "cd '$E2E_DIR' && '$QOB' -d a.bin b.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : A.BIN"
e2e_wait_format '#{pane_title}' "qob: a.bin vs b.bin @ 0"
# Cyan (VGA 3) behind the differing byte, on row 5 only.
tmux -L "$E2E_SOCKET" capture-pane -p -e -t main | sed -n 5p | grep -q $'\e\\[[0-9;]*48;2;0;170;170' ||
    fail "no difference look on row 5"
tmux -L "$E2E_SOCKET" capture-pane -p -e -t main | sed -n 4p | grep -q $'48;2;0;170;170' &&
    fail "a difference look on row 4"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
[ "$(md5sum <"$other")" = "$before" ] || fail "OTHER changed"
exit 0
