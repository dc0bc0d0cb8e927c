#!/usr/bin/env bash
# Installs like any Linux tool: `cmake --install` into a temporary prefix puts the
# program and its manual page in place, the page renders without a groff warning, and
# the Debian package from cpack installs and removes cleanly with dpkg (into a
# temporary root, so the machine itself is not touched).
source "$(dirname "$0")/../e2e/lib.sh"
build="${2:?usage: $0 path/to/qob build-dir}"

prefix="$E2E_DIR/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/qob" ] || fail "no $prefix/bin/qob"
page="$prefix/share/man/man1/qob.1"
[ -f "$page" ] || fail "no manual page at $page"
[[ "$("$prefix/bin/qob" --version)" == "qob "* ]] || fail "the installed program doesn't run"

warnings="$(groff -ww -man -z "$page" 2>&1)"
[ -z "$warnings" ] || fail "groff warns: $warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "EXIT STATUS" ENVIRONMENT SAFETY LIMITS; do
    grep -q "^\.SH \"\?$section\"\?\$" "$page" || fail "no section $section"
done
text="$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)"
for word in Alt+E Alt+M Alt+S Alt+A Alt+U Alt+Y Alt+F Alt+R Alt+G Alt+C Alt+B F1 Esc PgUp PgDn Home End Up Down Left Right \
            Backspace Insert Delete Enter TERM COLORTERM LANG LC_ALL "1000" "80x24"; do
    grep -qF -- "$word" <<<"$text" || fail "the manual page never names $word"
done

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg >/dev/null; then
    echo "skipped the Debian package: no dpkg here"
    exit 0
fi
mkdir "$E2E_DIR/package"
(cd "$E2E_DIR/package" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_DIR/package" >/dev/null) ||
    fail "cpack failed"
deb="$(ls "$E2E_DIR/package"/qob_*.deb)"
[ "$(dpkg-deb -f "$deb" Package)" = qob ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
contents="$(dpkg-deb -c "$deb")"
grep -q " \./usr/bin/qob$" <<<"$contents" || fail "no /usr/bin/qob in the package: $contents"
grep -q " \./usr/share/man/man1/qob\.1" <<<"$contents" || fail "no manual page in the package: $contents"

root="$E2E_DIR/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg=(dpkg --root="$root" --force-depends --force-script-chrootless)
[ "$(id -u)" = 0 ] || dpkg+=(--force-not-root)
"${dpkg[@]}" -i "$deb" >/dev/null || fail "dpkg -i failed"
[ -x "$root/usr/bin/qob" ] || fail "dpkg installed no /usr/bin/qob"
[ "$(dpkg-query --root="$root" -W -f='${Status}' qob)" = "install ok installed" ] || fail "not installed"
"${dpkg[@]}" -r qob >/dev/null || fail "dpkg -r failed"
left="$(find "$root" -path "$root/var/lib/dpkg" -prune -o ! -type d -print)"
[ -z "$left" ] || fail "left behind after removal: $left"
status="$(dpkg-query --root="$root" -W -f='${Status}' qob 2>/dev/null || true)"
[[ -z "$status" || "$status" == *not-installed ]] || fail "after removal: $status"
exit 0
