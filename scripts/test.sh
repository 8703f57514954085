#!/usr/bin/env bash
# Builds and runs every test: once in the CI build (warnings are errors), then once more
# with AddressSanitizer and UndefinedBehaviorSanitizer. The sanitizer build starts beside
# the CI build at a lower priority: it takes the cores the CI build leaves idle while it
# waits on its slowest files and links, and those its tests leave idle while they wait on
# timers and the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake --preset ci >/dev/null
cmake --preset asan >/dev/null

asan_log=$(mktemp)
# In a process group of its own, so that a failed CI build or test run stops it with its
# compilers. Not in a session of its own: the scheduler shares the processor equally
# between sessions, whatever their priority.
set -m
nice -n 10 cmake --build --preset asan -j "$jobs" >"$asan_log" 2>&1 &
asan_build=$!
set +m
trap 'kill -- "-$asan_build" 2>/dev/null || true; rm -f "$asan_log"' EXIT

echo "== ci build"
cmake --build --preset ci -j "$jobs"

echo "== ci tests"
ctest --preset ci -j "$jobs"

echo "== asan build"
asan_status=0
wait "$asan_build" || asan_status=$?
cat "$asan_log"
[ "$asan_status" -eq 0 ] || exit "$asan_status"

echo "== asan tests"
ctest --preset asan -j "$jobs"
