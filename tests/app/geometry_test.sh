#!/usr/bin/env bash
# The window comes back with exactly the size and place it had, start after start, under a real
# window manager that frames it (Xvfb with openbox): the stored rectangle is the outer one, and
# the real frame plus the real client area make it up.
# Usage: geometry_test.sh PROGRAM
set -euo pipefail
program=$1
for tool in Xvfb openbox xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Under the leak checker (the sanitizer build), what the X11 platform's system libraries keep is
# not ours to report.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/xcb-leaks.supp"

work=$(mktemp -d)
source "$(dirname "$0")/x_session.sh"
mkdir -p "$work/files"
cp "$program" "$work/zorvane"
printf 'x = 1\r\n' > "$work/files/sample.bas"

start_display 1600x1000x24

stored() {
  local key
  for key in Left Top Width Height; do
    sed -n "s/^$key= *\([-0-9]*\).*/\1/p" "$work/zorvane.ini" | tr -d '\r'
  done | paste -sd' '
}

# Outer rectangle of the running window as the X server and the window manager see it: the
# client's absolute position and size, widened by the frame extents openbox sets.
shown() {
  local id extents l r t b x y w h
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Zorvane .*/\1/p' | head -1)
    if [ -n "$id" ]; then
      extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
      [ -n "$extents" ] && break
    fi
    sleep 0.05
  done
  [ -n "$extents" ] || { echo "no framed window seen" >&2; return 1; }
  sleep 0.5 # the program fits its size to the frame once it knows it
  IFS=', ' read -r l r t b <<< "$extents"
  read -r x y w h < <(xwininfo -id "$id" |
    sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/.*Width: *//p; s/.*Height: *//p' |
    paste -sd' ')
  [ "$((l + r + t + b))" -gt 0 ] || { echo "the window manager drew no frame" >&2; return 1; }
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

first=""
for start in 1 2 3; do
  (cd "$work" && ZORVANE_TEST_CLOSE_MS=2500 QT_QPA_PLATFORM=xcb ./zorvane >/dev/null 2>&1) &
  app=$!
  seen=$(shown)
  status=0
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: the program exited with status $status"; exit 1; }
  now=$(stored)
  echo "start $start: stored $now, shown $seen"
  [ -n "$first" ] || first=$now
  if [ "$now" != "$first" ]; then
    echo "FAIL: the stored rectangle changed from $first to $now"
    exit 1
  fi
  if [ "$seen" != "$first" ]; then
    echo "FAIL: the window was shown at $seen, not at the stored $first"
    exit 1
  fi
done
echo "OK: $first on every start"
