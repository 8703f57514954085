# Sourced by the tests that run the program on an X display. A display of its own: the
# server picks a free number itself and says which, so tests run side by side, and a lock
# left behind by a server that died, never pick the same one (xvfb-run -a guesses from the
# lock files and races).

# Starts Xvfb, keeping its notes in the folder given; sets virtual_display (":N") and
# virtual_display_server (its process).
start_virtual_display() { # folder
  : > "$1/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  virtual_display_server=$!
  for _ in $(seq 1 300); do
    grep -q '^[0-9]' "$1/display" && break
    kill -0 "$virtual_display_server" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q '^[0-9]' "$1/display"; then
    echo "the virtual display did not start:"; cat "$1/xvfb.log"
    kill "$virtual_display_server" 2>/dev/null || true
    return 1
  fi
  virtual_display=":$(head -n 1 "$1/display")"
}

stop_virtual_display() {
  kill "$virtual_display_server" 2>/dev/null || true
  wait "$virtual_display_server" 2>/dev/null || true
}
