#!/usr/bin/env bash
# Runs the screen-reader journeys the way a screen reader meets the program: the real
# window on a virtual X display of its own, a private session bus, the accessibility bus
# that at-spi-bus-launcher starts on it, and the journeys reading the program from
# another process through AT-SPI. Usage: ScreenReaderSession.sh <program> <journeys.py> [names…]
set -euo pipefail
program=$1 journeys=$2
shift 2

work=$(mktemp -d)
virtual_display_server=""
cleanup() {
  [ -z "$virtual_display_server" ] || stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../../testing/VirtualDisplay.sh
source "$(dirname "$0")/../../../testing/VirtualDisplay.sh"
start_virtual_display "$work"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export DISPLAY="$virtual_display" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
       XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
       PENNWICK_PROGRAM="$program" PENNWICK_WORK="$work"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# dbus-run-session ends the bus, and the accessibility bus with it, when the journeys end.
# pyatspi is a Debian package: the system's own interpreter, whatever else is on the path.
dbus-run-session -- /usr/bin/python3 "$journeys" "$@" 2> >(grep --line-buffered -v "Failed to set fd limit" >&2)
