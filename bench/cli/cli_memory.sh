#!/usr/bin/env bash
# Peak memory of zorvane-format on a generated ~100 MB PowerBASIC file, against the file's size.
# Usage: bench/cli/cli_memory.sh [path/to/zorvane-format] [megabytes]
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=${1:-build/bin/zorvane-format}
megabytes=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/big.bas"

# One block of mixed statements (CR LF lines), repeated until the file has the size asked for.
block="$work/block.bas"
printf '%s\r\n' \
  "' generated block" "SUB Worker(BYVAL n AS LONG)" "LOCAL i AS LONG   '   counter" \
  "FOR i = 1 TO n" "IF i MOD 2 = 0 THEN" "PRINT i" "ELSE" "PRINT -i" "END IF" "NEXT i" \
  "" "" "" "SELECT CASE n" "CASE 1" "PRINT \"one\"" "CASE ELSE" "PRINT \"many\"" "END SELECT" \
  "DO" "DECR n" "LOOP UNTIL n = 0" "END SUB" > "$block"
target=$((megabytes * 1024 * 1024))
blockSize=$(stat -c %s "$block")
repeats=$(( (target + blockSize - 1) / blockSize ))
# Double the block up in the file itself, then cut it back to whole blocks.
cp "$block" "$file"
copies=1
while [ "$copies" -lt "$repeats" ]; do
  cat "$file" "$file" > "$work/twice" && mv "$work/twice" "$file"
  copies=$((copies * 2))
done
head -c $((repeats * blockSize)) "$file" > "$work/cut" && mv "$work/cut" "$file"
size=$(stat -c %s "$file")

report=$(/usr/bin/time -v "$tool" "$file" 2>&1 >/dev/null)
rssKb=$(printf '%s\n' "$report" | awk -F': ' '/Maximum resident set size/ {print $2}')
elapsed=$(printf '%s\n' "$report" | awk -F': ' '/Elapsed \(wall clock\)/ {print $2}')
awk -v size="$size" -v rss="$rssKb" -v t="$elapsed" 'BEGIN {
  printf "file size      %.1f MB\n", size / 1048576
  printf "peak RSS       %.1f MB\n", rss / 1024
  printf "RSS / size     %.2f\n", rss * 1024 / size
  printf "wall clock     %s\n", t
}'
