#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# (beside the Release build in build/) and runs every test there, headless. A bad memory access,
# a leak or undefined behaviour stops the program under test, and so fails its test. Warnings are
# errors, as in scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_SANITIZE=ON \
      "-DZORVANE_WERROR=${ZORVANE_WERROR:-ON}" >/dev/null
cmake --build build-sanitize -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The goldens are checked here, never rewritten (see tests/format/GoldenTest.cpp).
unset ZORVANE_UPDATE_GOLDEN
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
