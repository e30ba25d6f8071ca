#!/usr/bin/env bash
# Every C++ file as clang-format lays it out, and no function above the cognitive complexity that
# .clang-tidy allows. Uses the compile commands of the clang build (scripts/clang-build.sh makes
# build-clang/; this script configures it when it is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
[ -f build-clang/compile_commands.json ] ||
  cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# The program's own folders; tests, benchmarks and fuzz targets are not held to the bound.
run-clang-tidy -quiet -p build-clang -j "$(nproc)" \
  "$(pwd)/(app|bytes|cli|editor|fileio|format|frontend|lsp|search|settings|tools|zorvane-format)/" \
  >build-clang/clang-tidy.log 2>&1 || { grep -E 'error:|warning:' build-clang/clang-tidy.log; exit 1; }
echo "style: clang-format and clang-tidy found nothing"
