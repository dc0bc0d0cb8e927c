#!/usr/bin/env bash
# The ways qob refuses to start: the usage line (on stdout, exit 0, the terminal not
# touched) for no name, a directory, a FIFO and a missing file, with the reason on
# standard error; a clear message for a file it may not read, for output that is no
# terminal and for a terminal type it can't drive.
source "$(dirname "$0")/lib.sh"

printf 'data' > "$E2E_DIR/data.bin"
mkdir "$E2E_DIR/folder"

# The usage line goes to standard output; the reason a name was refused, to standard error.
mkfifo "$E2E_DIR/fifo"
while IFS='|' read -r args reason; do
    set +e
    out="$("$QOB" $args 2>"$E2E_DIR/err" </dev/null)"
    rc=$?
    set -e
    err="$(cat "$E2E_DIR/err")"
    [ "$rc" = 0 ] || fail "'$args': exit code $rc"
    [ "$out" = "Usage : QOB Filename" ] || fail "'$args': printed '$out'"
    [ "$err" = "${reason:+qob: $args: $reason}" ] || fail "'$args': told '$err'"
    if grep -q $'\x1b' <<<"$out$err"; then fail "'$args': escape codes sent"; fi
done <<EOF
|
$E2E_DIR/folder|Is a directory
$E2E_DIR/missing.bin|No such file or directory
$E2E_DIR/fifo|Not a regular file or block device
EOF

# --help and -h: the usage line, then the keys, on standard output; --version. Neither
# needs a terminal nor touches one.
for option in --help -h; do
    set +e
    out="$("$QOB" "$option" 2>/dev/null </dev/null)"
    rc=$?
    err="$("$QOB" "$option" 2>&1 >/dev/null </dev/null)"
    set -e
    [ "$rc" = 0 ] || fail "$option: exit code $rc"
    [ -z "$err" ] || fail "$option: wrote to standard error: $err"
    [ "$(head -n 1 <<<"$out")" = "Usage : QOB Filename" ] || fail "$option: first line '$(head -n 1 <<<"$out")'"
    for key in Alt+E Alt+M Alt+S Alt+A Alt+F Alt+R Alt+G F1 Esc "qob -- FILE"; do
        grep -qF -- "$key" <<<"$out" || fail "$option: no $key in the summary"
    done
    # The manual is named as a command a user can run, before and after installing.
    grep -qF "run man qob," <<<"$out" || fail "$option: the manual is not named as man qob"
    grep -qF "man ./doc/qob.1" <<<"$out" || fail "$option: no way to the manual in the source tree"
    if grep -q $'\x1b' <<<"$out"; then fail "$option: escape codes sent"; fi
done
out="$("$QOB" --version </dev/null)"
[[ "$out" =~ ^qob\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$out'"

# Output that can't be written (a full disk) is an error: exit code 1 and the reason on
# standard error, for the usage line as for --help and --version.
for args in "" --help -h --version; do
    set +e
    err="$("$QOB" $args 2>&1 >/dev/full </dev/null)"
    rc=$?
    set -e
    [ "$rc" = 1 ] || fail "'$args' to a full disk: exit code $rc"
    grep -qF "qob: write error: No space left on device" <<<"$err" || fail "'$args' to a full disk: '$err'"
done

# "--" lets a name start with a dash; without it such a name is a name as before.
printf 'dash' > "$E2E_DIR/-h"
for args in "-- -h" "./-h"; do
    e2e_start "cd '$E2E_DIR' && '$QOB' $args; echo \"EXIT=\$?\"; exec sleep 600"
    e2e_wait_for "Filename : "
    e2e_screen | grep -q "Filename : \(\./\)\?-H " || fail "'$args': $(e2e_screen | grep Filename)"
    e2e_keys Escape
    e2e_wait_for "EXIT=0"
    e2e_stop
done

# Standard input and output must be a terminal.
set +e
err="$("$QOB" "$E2E_DIR/data.bin" 2>&1 </dev/null >/dev/null)"
rc=$?
set -e
[ "$rc" = 1 ] || fail "no terminal: exit code $rc"
grep -q "must be a terminal" <<<"$err" || fail "no terminal: '$err'"

# A file this user may not read: run as nobody where we can.
chmod 755 "$E2E_DIR"
printf 'secret' > "$E2E_DIR/secret.bin"
chmod 000 "$E2E_DIR/secret.bin"
if [ "$(id -u)" = 0 ] && setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    set +e
    err="$(cd "$E2E_DIR" && setpriv --reuid=nobody --regid=nogroup --clear-groups "$QOB" secret.bin 2>&1 </dev/null)"
    rc=$?
    set -e
    [ "$rc" != 0 ] || fail "unreadable file: exit code 0"
    grep -q "secret.bin: Permission denied" <<<"$err" || fail "unreadable file: '$err'"
else
    echo "skipped the unreadable file: can't switch to an unprivileged user"
fi

# A terminal whose type is unknown or can't show a full screen.
for setting in "TERM=dumb" "-u TERM"; do
    e2e_start "env $setting '$QOB' '$E2E_DIR/data.bin'; echo \"EXIT=\$?\"; exec sleep 600"
    e2e_wait_for "EXIT=1"
    screen="$(e2e_screen)"
    grep -q "qob: .*TERM\|qob: .*dumb" <<<"$screen" || fail "$setting: no reason given"
    e2e_wait_format '#{alternate_on}' 0
    e2e_stop
done
exit 0
