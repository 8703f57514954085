#!/usr/bin/env bash
# Builds and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
if [ -x build/dev/app/shell/pennwick ]; then
  exec build/dev/app/shell/pennwick "$@"
fi
echo "The application's entry is not built yet: so far the project holds its core models and their tests."
