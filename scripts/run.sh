#!/usr/bin/env bash
# Installs what is missing, builds, and runs Zorvane.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x build/bin/zorvane ]; then
  exec build/bin/zorvane
fi
exec build/bin/zorvane-format build/bin/files/sample.bas
