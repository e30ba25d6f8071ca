#!/usr/bin/env bash
# A document the user may not read (mode 0200) at start-up, as a user meets it under a real
# window manager: the message box, OK, then Ctrl+S without editing. Ctrl+S must ask for a file
# (Save As) instead of writing the empty editor over the file never read; the file keeps its 33
# bytes and the settings file keeps its name for the next start.
# Usage: startup_failure_test.sh PROGRAM
set -euo pipefail
program=$1
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# Root reads any file: the program then runs as "nobody", for whom the mode bits count.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/xcb-leaks.supp"

work=$(mktemp -d)
source "$(dirname "$0")/x_session.sh"
mkdir -p "$work/files"
cp "$program" "$work/zorvane"
secret="' 33 bytes the window never read"
printf '%s\n' "$secret" > "$work/secret.bas"
printf '[All]\nFileName=%s\n' "$work/secret.bas" > "$work/zorvane.ini"
chmod 0777 "$work" "$work/files"
chmod 0666 "$work/zorvane.ini"
[ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$work/secret.bas"
chmod 0200 "$work/secret.bas"

start_display 1280x900x24

# The id of the first window whose name matches the pattern, waiting up to 10 s for it.
window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$work" && QT_QPA_PLATFORM=xcb "${as_user[@]}" ./zorvane >"$work/log" 2>&1) &
app=$!
pids+=($app)

box=$(window '^Zorvane$') || fail "no message box about the unreadable file"
xdotool windowactivate --sync "$box" key Return
main=$(window '^Zorvane  v3\.3') || fail "no main window"
sleep 0.5
title=$(xprop -id "$main" _NET_WM_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
[ "$title" = "Zorvane  v3.3     " ] || fail "the title names a document that was not read: '$title'"

xdotool windowactivate --sync "$main" key ctrl+s
dialog=$(window '^Save As$') || fail "Ctrl+S did not ask for a file"
xdotool windowactivate --sync "$dialog" key Escape
sleep 0.5
xdotool windowactivate --sync "$main" key alt+F4
status=0
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program exited with status $status"

[ "$(stat -c '%a %s' "$work/secret.bas")" = "200 33" ] ||
  fail "the file was touched: $(stat -c '%a %s' "$work/secret.bas")"
chmod 0600 "$work/secret.bas"
[ "$(cat "$work/secret.bas")" = "$secret" ] || fail "the file's bytes changed"
grep -qx "FileName=$work/secret.bas" <(tr -d '\r' < "$work/zorvane.ini") ||
  fail "the settings file lost the name: $(grep FileName "$work/zorvane.ini")"
echo "OK: the unread file is untouched and still named in the settings"
