#!/usr/bin/env bash
# Builds Zorvane and its Debian package (build/zorvane_VERSION_ARCH.deb), zorvane-format for
# Windows (build/zorvane-format-VERSION-windows-x64.zip), the VS Code extension
# (build/zorvane-linux-x64.vsix, -win32-x64 with the Windows build) and build/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && cpack -G DEB)
ls build/*.deb
# zorvane-format for Windows: build/zorvane-format-VERSION-windows-x64.zip.
bash scripts/windows-package.sh
# The editors' packages: the VS Code extension per platform and the web page.
bash scripts/package-editors.sh
