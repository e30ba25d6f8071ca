#!/usr/bin/env bash
# Builds Zorvane and its Debian package (build/zorvane_VERSION_ARCH.deb), and zorvane-format for
# Windows (build/zorvane-format-VERSION-windows-x64.zip).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && cpack -G DEB)
ls build/*.deb
# zorvane-format for Windows: build/zorvane-format-VERSION-windows-x64.zip.
bash scripts/windows-package.sh
