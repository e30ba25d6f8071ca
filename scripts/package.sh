#!/usr/bin/env bash
# Builds Zorvane and its Debian package: build/zorvane_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && cpack -G DEB)
ls build/*.deb
