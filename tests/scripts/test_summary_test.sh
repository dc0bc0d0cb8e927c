#!/usr/bin/env bash
# The test command on a copy of the script, with stand-ins for cmake and ctest that
# answer as a build that passes, fails its tests or fails to build: every preset runs
# whatever the one before did, the last lines say how each went, and the exit status
# is 0 only when all passed. The suite itself is not run here: it runs this test.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"

mkdir -p "$E2E_DIR/tree/scripts" "$E2E_DIR/bin"
cp "$root/scripts/test" "$E2E_DIR/tree/scripts/test"

# cmake builds, with thousands of lines of output, unless FAIL_BUILD names the preset.
cat > "$E2E_DIR/bin/cmake" <<'STUB'
#!/usr/bin/env bash
preset="${@: -1}"
[[ "$*" == *--build* ]] || exit 0
seq 1 3000 | sed 's/^/[build] /'
[ "${FAIL_BUILD:-}" != "$preset" ]
STUB
# ctest answers from CTEST_<preset>: "failed total".
cat > "$E2E_DIR/bin/ctest" <<'STUB'
#!/usr/bin/env bash
preset="${@: -1}"
var="CTEST_$preset"
read -r failed total <<<"${!var}"
echo "$((100 * (total - failed) / total))% tests passed, $failed tests failed out of $total"
echo "Total Test time (real) =   1.00 sec"
[ "$failed" = 0 ] || exit 8
STUB
chmod +x "$E2E_DIR/bin/cmake" "$E2E_DIR/bin/ctest"

run_tests() { PATH="$E2E_DIR/bin:$PATH" bash "$E2E_DIR/tree/scripts/test" 2>&1; }

# Runs the command and holds its exit status and its last three lines to those given.
expect_run() {
    local want_rc="$1" want_lines="$2" out rc
    set +e
    out="$(run_tests)"
    rc=$?
    set -e
    [ "$rc" = "$want_rc" ] || fail "exit status $rc, not $want_rc"
    [ "$(tail -n 3 <<<"$out")" = "$want_lines" ] || fail "summary: $(tail -n 3 <<<"$out")"
}

export CTEST_release="0 1400" CTEST_sanitize="2 1400" CTEST_fuzz="0 1" FAIL_BUILD=""
expect_run 1 $'release: 1400 tests passed\nsanitize: 2 of 1400 failed\nfuzz: 1 test passed'

export CTEST_sanitize="0 1400" FAIL_BUILD=sanitize
expect_run 1 $'release: 1400 tests passed\nsanitize: the build failed\nfuzz: 1 test passed'

export FAIL_BUILD=""
expect_run 0 $'release: 1400 tests passed\nsanitize: 1400 tests passed\nfuzz: 1 test passed'
exit 0
