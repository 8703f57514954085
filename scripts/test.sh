#!/usr/bin/env bash
# Builds and runs every test: once in the CI build (warnings are errors), then once more
# with AddressSanitizer and UndefinedBehaviorSanitizer. Both builds are configured side by
# side, each on one core, and the CI build's tests, which mostly wait on timers and the
# disk, run while the sanitizer build compiles, as does the package test
# (scripts/package-test.sh: the .deb installed, run and purged again). The fuzz targets
# (scripts/fuzz.sh) build and run at a lower priority beside all of it, on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
asan_log=$(mktemp)
ci_log=$(mktemp)
package_log=$(mktemp)
fuzz_log=$(mktemp)
nice -n 10 scripts/fuzz.sh 2 >"$fuzz_log" 2>&1 &
fuzz_run=$!
# An early exit stops the fuzz run as well.
trap '[ -z "$fuzz_run" ] || kill "$fuzz_run" 2>/dev/null; rm -f "$asan_log" "$ci_log" "$package_log" "$fuzz_log"' EXIT

echo "== configure"
cmake --preset asan >"$asan_log" 2>&1 &
asan_configure=$!
cmake --preset ci >/dev/null
asan_configured=0
wait "$asan_configure" && asan_configured=1

echo "== ci build"
cmake --build --preset ci -j "$jobs"

echo "== ci tests and the package test (in the background)"
[ "$(id -u)" -eq 0 ] || sudo -v     # the package test installs, in the background
ctest --preset ci -j "$jobs" >"$ci_log" 2>&1 &
ci_tests=$!
scripts/package-test.sh >"$package_log" 2>&1 &
package_test=$!

echo "== asan build"
asan_built=0
if [ "$asan_configured" -eq 1 ]; then
  cmake --build --preset asan -j "$jobs" && asan_built=1
else
  cat "$asan_log"
fi

ci_status=0
wait "$ci_tests" || ci_status=$?
package_status=0
wait "$package_test" || package_status=$?
echo "== ci tests"
cat "$ci_log"
echo "== package test"
cat "$package_log"
[ "$ci_status" -eq 0 ] || exit "$ci_status"
[ "$package_status" -eq 0 ] || exit "$package_status"
[ "$asan_built" -eq 1 ] || exit 1

echo "== asan tests"
ctest --preset asan -j "$jobs"

fuzz_status=0
wait "$fuzz_run" || fuzz_status=$?
fuzz_run=""
echo "== fuzz"
cat "$fuzz_log"
exit "$fuzz_status"
