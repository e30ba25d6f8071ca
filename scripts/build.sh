#!/usr/bin/env bash
# Configures and builds Zorvane into build/ (Release). With ZORVANE_WERROR=ON (the test scripts
# set it) a compiler warning stops the build; without it a newer compiler's new warnings do not.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "-DZORVANE_WERROR=${ZORVANE_WERROR:-OFF}" >/dev/null
cmake --build build -j "$(nproc)"
