#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
ZORVANE_WERROR="${ZORVANE_WERROR:-ON}" bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The goldens are checked here, never rewritten (see tests/format/GoldenTest.cpp).
unset ZORVANE_UPDATE_GOLDEN
ctest --test-dir build --output-on-failure -j "$(nproc)"
