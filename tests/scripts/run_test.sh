#!/usr/bin/env bash
# The run command on a machine that has a compiler, CMake and Ninja but none of the test
# libraries: a copy of the source tree is built and run in a mount namespace that hides
# GoogleTest and libvterm. Then a missing build tool: root has it installed with
# apt-get, anyone else is told the command that installs it. Needs root for the mounts.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"

if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skipped: needs root and mount namespaces"
    exit 0
fi

tree="$E2E_DIR/tree"
mkdir "$tree"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
chmod 755 "$E2E_DIR"
mkdir "$E2E_DIR/empty"
touch "$E2E_DIR/nothing"

# Runs a command in a namespace where the test libraries' headers, CMake files and
# pkg-config files are hidden under empty mounts.
cat > "$E2E_DIR/hidden.sh" <<SCRIPT
set -e
for dir in /usr/include/gtest /usr/include/gmock /usr/lib/x86_64-linux-gnu/cmake/GTest /usr/lib/cmake/GTest; do
    [ -d "\$dir" ] && mount --bind "$E2E_DIR/empty" "\$dir"
done
for file in /usr/include/vterm.h /usr/include/vterm_keycodes.h /usr/lib/x86_64-linux-gnu/pkgconfig/vterm.pc /usr/lib/pkgconfig/vterm.pc; do
    [ -f "\$file" ] && mount --bind "$E2E_DIR/nothing" "\$file"
done
[ ! -e /usr/include/gtest/gtest.h ] || { echo "gtest still visible"; exit 3; }
! pkg-config --exists vterm 2>/dev/null || { echo "vterm still visible"; exit 3; }
exec "\$@"
SCRIPT

e2e_start "unshare -m bash '$E2E_DIR/hidden.sh' bash '$tree/scripts/run'; echo \"EXIT=\$?\"; exec sleep 600"
for i in $(seq 1 600); do
    if e2e_screen | grep -qF "SAMPLE.BIN" || e2e_screen | grep -q "EXIT="; then break; fi
    sleep 0.2
done
e2e_wait_for "/SAMPLE.BIN "
e2e_keys Escape
e2e_wait_for "EXIT=0"
[ -x "$tree/build/run/qob" ] || fail "no program in build/run"
[ ! -e "$tree/build/run/tests" ] || fail "the run command configured the tests"
e2e_stop

# A build tool missing: Ninja hidden under a file that can't be run.
ninja_path="$(command -v ninja)"
hide_ninja="mount --bind /dev/null '$ninja_path'"
set +e
out="$(unshare -m bash -c "$hide_ninja && setpriv --reuid=nobody --regid=nogroup --clear-groups bash '$tree/scripts/run'" 2>&1)"
rc=$?
set -e
[ "$rc" = 1 ] || fail "not root, no ninja: exit code $rc ($out)"
grep -qF "install with: sudo apt-get install ninja-build" <<<"$out" || fail "not root, no ninja: '$out'"

# As root the run command calls apt-get itself; a stand-in records what it was asked.
mkdir "$E2E_DIR/bin"
printf '#!/bin/sh\necho "$*" >> %s/apt.log\n[ "$1" = update ]\n' "$E2E_DIR" > "$E2E_DIR/bin/apt-get"
chmod +x "$E2E_DIR/bin/apt-get"
set +e
out="$(unshare -m bash -c "$hide_ninja && PATH='$E2E_DIR/bin':\$PATH bash '$tree/scripts/run'" 2>&1)"
rc=$?
set -e
[ "$rc" != 0 ] || fail "root, no ninja, apt-get refused: exit code 0"
grep -q "^update" "$E2E_DIR/apt.log" || fail "apt-get update not run: $(cat "$E2E_DIR/apt.log")"
grep -q "^install -y -q ninja-build$" "$E2E_DIR/apt.log" || fail "apt-get install: $(cat "$E2E_DIR/apt.log")"
exit 0
