#!/usr/bin/env bash
# Runs the program inside the X server that xvfb-run made for this script: starts it on the
# catalogue, waits for its main window by title, saves a screenshot of the screen, leaves the
# program through its File menu (Alt+F, then E&xit) as a user would, and ends with the
# program's exit code (90 when no window came, 91 when the program did not end).
# Usage: run-under-x.sh <program> <catalogue> <screenshot.png> <window title>
# An empty catalogue starts the program without one, as from the desktop's menu.
set -u
program=$1 catalog=$2 shot=$3 title=$4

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
