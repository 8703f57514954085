#!/usr/bin/env bash
# Builds and runs every test: once in the CI build (warnings are errors), then once more
# with AddressSanitizer and UndefinedBehaviorSanitizer. The CI build's tests, which mostly
# wait on timers and the disk, run while the sanitizer build compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== ci build"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"

echo "== ci tests (in the background)"
ci_log=$(mktemp)
trap 'rm -f "$ci_log"' EXIT
ctest --preset ci -j "$jobs" >"$ci_log" 2>&1 &
ci_tests=$!

echo "== asan build"
asan_built=0
if cmake --preset asan >/dev/null && cmake --build --preset asan -j "$jobs"; then
  asan_built=1
fi

ci_status=0
wait "$ci_tests" || ci_status=$?
echo "== ci tests"
cat "$ci_log"
[ "$ci_status" -eq 0 ] || exit "$ci_status"
[ "$asan_built" -eq 1 ] || exit 1

echo "== asan tests"
ctest --preset asan -j "$jobs"
