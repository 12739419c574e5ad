#!/usr/bin/env bash
# Runs the program inside an X server of its own (1280x800): starts it on the catalogue,
# waits for its main window by title, saves a screenshot of the screen, leaves the program
# through its File menu (Alt+F, then E&xit) as a user would, and ends with the program's exit
# code (90 when no window came, 91 when the program did not end, 92 when no X server started).
# Usage: run-under-x.sh <program> <catalogue> <screenshot.png> <window title>
# An empty catalogue starts the program without one, as from the desktop's menu.
set -u
program=$1 catalog=$2 shot=$3 title=$4

# The server takes a free display number itself and says which when it is ready
# (-displayfd), and it is waited for at the end: a run beside another or right after one
# never meets that one's server (xvfb-run's search of lock files could, and it leaves its
# server ending, which then removes the socket of a new one on the same number). A server of
# someone else's that was still ending on the number ours took can yet remove our socket:
# the display is tried before use, and a server nobody can reach is replaced.
ready=$(mktemp)
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  server=""
}
trap 'stop_server; rm -f "$ready"' EXIT
display=""
for _ in 1 2 3; do
  : >"$ready"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$ready" 2>/dev/null &
  server=$!
  for _ in $(seq 1 300); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  display=$(tr -dc 0-9 <"$ready")
  if [ -n "$display" ]; then
    sleep 0.2
    DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
  fi
  display=""
  stop_server
done
if [ -z "$display" ]; then
  echo "run-under-x: no X server started" >&2
  exit 92
fi
export DISPLAY=":$display"

if [ -n "$catalog" ]; then
  "$program" "$catalog" &
else
  "$program" &
fi
pid=$!
win=""
for _ in $(seq 1 900); do
  win=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "run-under-x: no window titled \"$title\" came" >&2
  kill "$pid" 2>/dev/null
  wait "$pid"
  exit 90
fi
# Time to lay out and paint.
sleep 3
import -window root "$shot"

for _ in 1 2 3 4 5; do
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key --clearmodifiers alt+f
  sleep 1
  xdotool key --clearmodifiers x
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 0.2
  done
done
if kill -0 "$pid" 2>/dev/null; then
  echo "run-under-x: the program did not end" >&2
  kill "$pid"
  wait "$pid"
  exit 91
fi
wait "$pid"
exit $?
