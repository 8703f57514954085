#!/usr/bin/env bash
# What an open project holds, structure by structure: opens one generated project as the
# project-open benchmark does (list on screen, board and sidebar beside it), ends the
# process once its memory has settled, and sums what heaptrack saw never freed by the
# structure holding it. Usage: scripts/library-memory.sh [shape] (default 50k; the shapes
# of bench/ProjectOpenBench.cpp, the large ones with PENNWICK_BENCH_LARGE=1 set for you).
# PENNWICK_BENCH_PROJECTS names a folder of generated projects to reuse.
set -euo pipefail
cd "$(dirname "$0")/.."
shape="${1:-50k}"
cmake --build --preset dev --target pennwick_bench -j 2 >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
PENNWICK_BENCH_LARGE=1 PENNWICK_BENCH_EXIT_SETTLED=1 QT_QPA_PLATFORM=offscreen \
    heaptrack -o "$out/heap" build/dev/bench/pennwick_bench \
    --benchmark_filter="ProjectOpen/OnScreen/$shape/" 2>&1 | grep '^settled' || true
heaptrack_print -f "$out"/heap.*zst --print-leaks 1 --print-peaks 0 --print-allocators 0 \
    --print-temporary 0 -s 16 -n 400 >"$out/leaks.txt" 2>/dev/null
python3 scripts/library-memory.py "$out/leaks.txt"
