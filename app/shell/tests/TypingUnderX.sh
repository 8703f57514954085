#!/usr/bin/env bash
# Starts the real program on a display of its own over a fresh project, makes a note with
# the keyboard, names it, types into it, waits for the save, shows a picture in it, reads it
# (Ctrl+E) and edits it again, types on and at once quits (Ctrl+Q); then makes another note,
# types into it and at once tells the program to end (SIGTERM); then a third, typed into
# while the program is stopped, so that the keys still wait in its connection to the X
# server when it reads the signal; then a fourth, typed into just before the X server is
# killed, and a fifth whose file is taken away before the server ends, so its text goes to a
# copy in the home folder. The notes on disk must hold what was typed.
# Usage: TypingUnderX.sh <program>
set -euo pipefail
program=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/project"
printf '# Shopping\n\nmilk\n' > "$work/project/Shopping.md"
# A picture for the note to show: a small PNG, written without any image tool.
mkdir -p "$work/project/Attachments"
base64 -d > "$work/project/Attachments/dot.png" <<'PNG'
iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==
PNG

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
program=$1 project=$2 log=$3 name=$4 text=$5 ending=$6 xserver=$7
QT_QPA_PLATFORM=xcb "$program" "$project" >"$log" 2>&1 &
app=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Pennwick' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then echo "the window never appeared"; kill "$app"; exit 1; fi
# Waits up to 30 s for a condition; a busy machine may be slow, never wrong.
until_true() {
  for _ in $(seq 1 300); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  echo "gave up waiting for: $1"; kill "$app"; exit 1
}
until_true 'grep -q "folder read:" "$log"'
sleep 0.5
xdotool windowfocus --sync "$window"
xdotool key ctrl+n
until_true '[ -f "$project/Untitled.md" ]'
sleep 2                              # the new note opens with the cursor in its title
xdotool type --delay 15 "$name"
xdotool key Return                   # renames it and moves on to the text
until_true '[ -f "$project/$name.md" ]'
sleep 0.5
# Stopped, the program reads none of the keys typed next until the signal is there too.
[ "$ending" = queued ] && kill -STOP "$app"
xdotool type --delay 15 "$text"
if [ "$ending" = quit ]; then
  # The text is saved after a pause in typing.
  until_true 'grep -q "$text" "$project/$name.md" 2>/dev/null'
  # The note shows a picture, is read and edited again, and still takes typing.
  xdotool key Return
  xdotool type --delay 15 '![dot](Attachments/dot.png)'
  until_true 'grep -q "dot.png" "$project/$name.md" 2>/dev/null'
  xdotool key ctrl+e
  sleep 1
  if ! kill -0 "$app" 2>/dev/null; then echo "the program ended in the reading view"; exit 1; fi
  xdotool key ctrl+e
  sleep 1
  if ! kill -0 "$app" 2>/dev/null; then echo "the program ended leaving the reading view"; exit 1; fi
  xdotool key ctrl+End
  xdotool type --delay 15 ' after reading'
fi
# No pause for the note to save itself: ending the program saves it.
case "$ending" in
  quit) xdotool key ctrl+q ;;
  TERM) kill -TERM "$app" ;;
  queued) kill -TERM "$app"; sleep 0.5; kill -CONT "$app" ;;
  # The display server crashes, or is ended, under the program.
  xcrash) kill -KILL "$xserver" ;;
  # A folder in the note's place: no save can write the note's file.
  xgone-unsaveable) rm "$project/$name.md"; mkdir "$project/$name.md"; kill -TERM "$xserver" ;;
esac
for _ in $(seq 1 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then echo "the program did not quit"; kill "$app"; exit 1; fi
status=0
wait "$app" || status=$?
# Without its display the program cannot end well: how it ends is up to the platform.
case "$ending" in
  x*) grep -q "X11 connection broke" "$log" || { echo "the program ended otherwise ($status)"; exit 1; }
      # What a sanitizer build finds in the program's last moments.
      if grep -q "ERROR: .*Sanitizer" "$log"; then echo "the program ended with a fault"; exit 1; fi ;;
  *) exit "$status" ;;
esac
SESSION
chmod +x "$work/session.sh"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
unset QT_QPA_PLATFORM
# shellcheck source=../../../testing/VirtualDisplay.sh
source "$(dirname "$0")/../../../testing/VirtualDisplay.sh"
display_session() { # the session's arguments
  start_virtual_display "$work" || return 1
  local status=0
  DISPLAY="$virtual_display" "$work/session.sh" "$@" "$virtual_display_server" || status=$?
  stop_virtual_display
  return "$status"
}
session() { # name, text, how the program ends, the last text typed[, where the text is kept]
  local status=0
  display_session "$program" "$work/project" "$work/log" "$1" "$2" "$3" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "the session failed ($status); the program said:"; cat "$work/log"; exit 1
  fi
  local note=${5:-"$work/project/$1.md"}
  if [ ! -f "$note" ]; then
    echo "no new note was saved; the project holds:"; ls -la "$work/project"; cat "$work/log"; exit 1
  fi
  if ! grep -q "$2" "$note" || ! grep -q "$4" "$note"; then
    echo "the note does not hold the typed text ($3):"; cat "$note"; cat "$work/log"; exit 1
  fi
  echo "saved ($3): $(cat "$note")"
}
session Groceries 'Typed under X' quit 'after reading'
session Errands 'Told to end' TERM 'Told to end'
session Chores 'Typed while stopped' queued 'Typed while stopped'
session Repairs 'Typed as X crashed' xcrash 'Typed as X crashed'
session Letters 'Nowhere to save' xgone-unsaveable 'Nowhere to save' "$work/home/Letters.md"
if ! grep -q "note kept as a copy: $work/home/Letters.md" "$work/log"; then
  echo "the copy was not told of:"; cat "$work/log"; exit 1
fi
