#!/usr/bin/env bash
# Draws the application's screenshots offscreen from its sample project, into the folder
# given (default: build/screenshots). Builds the program first.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target pennwick -j "$(nproc)"
mkdir -p "$out"
program=build/dev/app/shell/pennwick

# A settings folder of its own: the user's settings are never read or written.
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$config" QT_QPA_PLATFORM=offscreen

shot() { local name="$1"; shift; "$program" "$@" --snapshot-file "$out/$name.png"; echo "$out/$name.png"; }
shot no-project
shot list --snapshot-main --snapshot-layout list --snapshot-note "Launch plan"
shot board --snapshot-main --snapshot-layout board
shot read --snapshot-main --snapshot-layout list --snapshot-note "Launch plan" --snapshot-mode read
shot search --snapshot-main --snapshot-search ship
shot dark --snapshot-main --snapshot-note "Launch plan" --snapshot-appearance dark
shot preferences --snapshot-preferences
shot daily-sheet --snapshot-daily-sheet
shot name-sheet --snapshot-name-sheet
