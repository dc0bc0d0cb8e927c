#!/usr/bin/env bash
# The README's picture of the screen is what the program draws today: the picture
# script's output, made from the binary under test, is the text between its markers.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"

drawn="$(bash "$root/scripts/screen_picture" "$QOB")"
shown="$(sed -n '/^<!-- screen picture: /,/^<!-- end of the screen picture -->$/p' "$root/README.md" | sed '1,2d;$d' | sed '$d')"
[ "$(wc -l <<<"$drawn")" = 25 ] || fail "the picture script drew $(wc -l <<<"$drawn") rows"
if [ "$drawn" != "$shown" ]; then
    diff <(echo "$shown") <(echo "$drawn") >&2 || true
    fail "README's screen picture is stale: run bash scripts/screen_picture path/to/qob --update"
fi
exit 0
