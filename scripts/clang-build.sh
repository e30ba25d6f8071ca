#!/usr/bin/env bash
# Builds the whole tree, the window included, with clang into build-clang/ (beside the GCC build
# in build/), warnings as errors, and runs every test there headless: what one compiler lets
# pass, the other may not.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
      "-DZORVANE_WERROR=${ZORVANE_WERROR:-ON}" >/dev/null
cmake --build build-clang -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The goldens are checked here, never rewritten (see tests/format/GoldenTest.cpp).
unset ZORVANE_UPDATE_GOLDEN
ctest --test-dir build-clang --output-on-failure -j "$(nproc)"
