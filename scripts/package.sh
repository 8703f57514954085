#!/usr/bin/env bash
# Builds the Debian package (pennwick_<version>_<arch>.deb) from the CI build into the
# folder given (default: build/package). Install it with
#   sudo apt-get install ./build/package/pennwick_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/package}"
scripts/deps.sh
# A configured build re-runs CMake by itself when its files change; configuring it again
# here would rewrite files that a running ctest reads.
[ -f build/ci/CMakeCache.txt ] || cmake --preset ci >/dev/null
cmake --build --preset ci --target pennwick -j "$(nproc)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/pennwick_*.deb
cpack --config build/ci/CPackConfig.cmake -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages" "$out/cpack.log"
ls "$out"/pennwick_*.deb
