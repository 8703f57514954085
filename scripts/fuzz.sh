#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz: only the libraries they link) and
# runs each over its seeds in fuzz/corpus, then for a fixed number of inputs from a fixed
# seed (fuzz/CMakeLists.txt tells how to run one longer). `scripts/fuzz.sh [JOBS]`; CI runs
# it from scripts/test.sh on two cores beside the other builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
scripts/deps.sh >/dev/null

echo "== fuzz configure"
cmake -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPENNWICK_FUZZ=ON -DPENNWICK_BENCHMARKS=OFF >/dev/null
echo "== fuzz build"
cmake --build build/fuzz --target pennwick_fuzzers -j "$jobs"
echo "== fuzz run"
# What an earlier run found stays out of this one, so every run tries the same inputs.
find build/fuzz/fuzz/found -mindepth 2 -type f -delete
ctest --test-dir build/fuzz -L fuzz -j "$jobs" --output-on-failure
