#!/usr/bin/env bash
# Writes a PowerBASIC file of about MEGABYTES MB (CR LF lines) made of the project's real sources:
# the start-up sample and the golden inputs, one after the other, repeated.
# Usage: bench/cli/make_source.sh OUTPUT MEGABYTES
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
target=$(($2 * 1024 * 1024))
block=$(mktemp)
trap 'rm -f "$block" "$out.twice"' EXIT
# Every line ending made CR LF, and each source ends with a line break before the next one.
for source in "$root/files/sample.bas" "$root"/tests/format/golden/*.input; do
  sed -e 's/\r$//' -e 's/$/\r/' "$source" >> "$block"
done
cp "$block" "$out"
while [ "$(stat -c %s "$out")" -lt "$target" ]; do
  cat "$out" "$out" > "$out.twice" && mv "$out.twice" "$out"
done
head -c "$target" "$out" > "$out.twice" && mv "$out.twice" "$out"
# Cut back to the last whole line.
python3 - "$out" <<'PY'
import sys
path = sys.argv[1]
data = open(path, 'rb').read()
open(path, 'wb').write(data[:data.rfind(b'\n') + 1])
PY
