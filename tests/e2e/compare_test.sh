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
# Brown (VGA 6) behind the differing byte, on row 5 only.
tmux -L "$E2E_SOCKET" capture-pane -p -e -t main | sed -n 5p | grep -q $'\e\\[[0-9;]*48;2;170;85;0' ||
    fail "no difference look on row 5"
tmux -L "$E2E_SOCKET" capture-pane -p -e -t main | sed -n 4p | grep -q $'48;2;170;85;0' &&
    fail "a difference look on row 4"
# Alt+D onto the difference at 0x21, again: wrapped onto it; Alt+Shift+D (Shift+F12) the same.
e2e_keys M-d
e2e_wait_cursor "19,4"
e2e_keys M-d
e2e_wait_for "Compare wrapped round to the start."
e2e_keys Home S-F12
e2e_wait_for "Compare wrapped round to the end."
e2e_wait_cursor "19,4"
# Tab: OTHER's byte 00 under the cursor and its name on row 25; editing refused meanwhile.
e2e_keys Tab
e2e_wait_for "Filename : B.BIN"
e2e_keys M-o
e2e_wait_for "Showing OTHER (Tab): editing is off."
e2e_keys Tab
e2e_wait_for "Filename : A.BIN"
# Alt+O with editing on takes OTHER's byte: then nothing differs, and Alt+U brings it back.
e2e_keys M-e M-o
e2e_wait_for "Byte Change"
e2e_keys F12
e2e_wait_for "No differences."
e2e_keys M-u F12
e2e_wait_for "Compare wrapped round to the start."
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
[ "$(md5sum <"$other")" = "$before" ] || fail "OTHER changed"

# OTHER a block device (a loop device over a copy of FILE), when losetup is allowed.
cp "$file" "$E2E_DIR/image.bin"
dev="$(losetup -f --show -r "$E2E_DIR/image.bin" 2>/dev/null)" || { echo "skipped: losetup refused"; exit 0; }
trap 'losetup -d "$dev" 2>/dev/null || true; e2e_cleanup' EXIT
e2e_start "cd '$E2E_DIR' && '$QOB' -d a.bin '$dev'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : A.BIN"
e2e_keys M-d
e2e_wait_for "No differences."
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop
exit 0
