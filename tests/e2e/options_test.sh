#!/usr/bin/env bash
# The options before the name: -s/--seek starts on an offset as the go-to places it,
# -r/--readonly keeps editing off and the file as it is, and a wrong option or offset
# ends at once with the reason (and for an option the usage line) on standard error.
source "$(dirname "$0")/lib.sh"

file="$E2E_DIR/data.bin"
head -c 12288 /dev/urandom >"$file"
cp "$file" "$E2E_DIR/before.bin"

# Refusals: exit 1, nothing on standard output, the terminal untouched.
while IFS='|' read -r args want usage; do
    set +e
    out="$("$QOB" $args 2>"$E2E_DIR/err" </dev/null)"
    rc=$?
    set -e
    [ "$rc" = 1 ] || fail "'$args': exit code $rc"
    [ -z "$out" ] || fail "'$args': printed '$out' on standard output"
    [ "$(head -n 1 "$E2E_DIR/err")" = "qob: $want" ] || fail "'$args': told '$(cat "$E2E_DIR/err")'"
    if [ "$usage" = usage ]; then
        [ "$(sed -n 2p "$E2E_DIR/err")" = "Usage : QOB Filename" ] || fail "'$args': no usage line"
    else
        [ "$(wc -l <"$E2E_DIR/err")" = 1 ] || fail "'$args': more than the reason"
    fi
done <<LIST
-x $file|unknown option -x|usage
--seekk=5 $file|unknown option --seekk=5|usage
-r -s|option -s needs an offset|usage
-s FFh $file|not an offset: 'FFh' (decimal, 0x1A2F or 1A2Fh)|
--seek=12z $file|not an offset: '12z' (decimal, 0x1A2F or 1A2Fh)|
LIST

# The cursor on the offset in each form, the offset's line the 11th of the page; past
# the end, the last byte.
for args in "-s 6703" "--seek 0x1A2F" "--seek=1A2Fh"; do
    e2e_start "'$QOB' $args '$file'; echo \"EXIT=\$?\"; exec sleep 600"
    e2e_wait_for "Size : 00003000-0000012288"
    [ "$(e2e_screen | sed -n 3p | cut -c1-15)" = "001980-00006528" ] || fail "$args: page at $(e2e_screen | sed -n 3p | cut -c1-15)"
    e2e_wait_cursor "61,12"
    e2e_keys Escape
    e2e_wait_for "EXIT=0"
    e2e_stop
done
e2e_start "'$QOB' -s 99999999 '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00003000-0000012288"
e2e_screen | sed -n 13p | grep -q "^002FF0-00012272" || fail "past the end: $(e2e_screen | sed -n 13p)"
e2e_wait_cursor "61,12"
e2e_stop

# Read-only: Alt+E and F8 give the note, the next key puts the bar back and does what it
# does; typing and F2 change nothing.
e2e_start "'$QOB' -r -- '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00003000-0000012288"
for key in M-e F8; do
    e2e_keys "$key"
    e2e_wait_for "Opened read-only (-r): editing is off."
    e2e_keys Right
    e2e_wait_gone "Opened read-only"
    e2e_screen | sed -n 23p | grep -qF "(G)oto File Offset" || fail "$key: the bar did not come back"
done
e2e_wait_cursor "22,2"  # two Rights went through
e2e_keys 4 1 F2 Escape
e2e_wait_for "EXIT=0"
cmp -s "$file" "$E2E_DIR/before.bin" || fail "the read-only file changed"
exit 0
