#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each of them for SECONDS (default
# 60), all at once, from the seed corpus (our own fixtures) plus what earlier runs kept. Each
# target checks properties, not only crashes; a broken one stops that target, and its input is
# saved in build-fuzz/findings/TARGET/. Exits non-zero when any target found something.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(format plain ini lsp)

bash scripts/deps.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DZORVANE_FUZZ=ON -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF -DZORVANE_GUI=OFF \
      "-DZORVANE_DIRS=format;settings;cli" "-DZORVANE_WERROR=${ZORVANE_WERROR:-ON}" >/dev/null
cmake --build build-fuzz -j "$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
pids=()
for t in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$t"
  findings="build-fuzz/findings/$t"
  mkdir -p "$corpus" "$findings"
  for seed in $(cat "build-fuzz/fuzz-seeds/$t.txt"); do
    if [ -d "$seed" ]; then cp "$seed"/* "$corpus"/; else cp "$seed" "$corpus"/; fi
  done
  if [ -d "fuzz/regressions/$t" ]; then cp "fuzz/regressions/$t"/* "$corpus"/; fi
  dict="fuzz/format.dict"
  [ "$t" = ini ] && dict="fuzz/ini.dict"
  [ "$t" = lsp ] && dict="fuzz/lsp.dict"
  # A slow input is a finding too: the engine's cost must stay linear.
  "build-fuzz/bin/fuzz_$t" "$corpus" -dict="$dict" -max_total_time="$seconds" -timeout=10 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"build-fuzz/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then result=ok; else result="FOUND SOMETHING (build-fuzz/fuzz-$t.log)"; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/fuzz-$t.log")
  size=$(stat -c %s "build-fuzz/corpus/$t"/* | sort -n | tail -1)
  printf 'fuzz_%-7s %s: %s executions in %s s, corpus %s inputs, largest %s bytes\n' \
         "$t" "$result" "${runs:-?}" "$seconds" "$(ls "build-fuzz/corpus/$t" | wc -l)" "$size"
done
exit $status
