#!/bin/sh
# Startup to first paint: the program on an empty notes folder beside a Qt Widgets hello
# world built in the same tree, each timed from its start until its window first painted
# its content (PENNWICK_EXIT_AT_FIRST_PAINT: for the program, the notebook over the folder,
# not the empty space it opens behind), in turns, by farm-bench. Quote the medians and the ratio.
#
#   scripts/startup-bench.sh [BUILD_DIR] [RUNS]     (default build/ci, 21 runs)
set -eu
build=${1:-build/ci}
runs=${2:-21}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/notes" "$scratch/config" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
# Settings, caches and the reopened folder of the user stay out of it.
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export PENNWICK_EXIT_AT_FIRST_PAINT=1
uptime
farm-bench -n "$runs" --warmup 2 --timeout 300 --vs "$build/bench/pennwick_hello_world" \
    -- "$build/app/shell/pennwick" "$scratch/notes"
