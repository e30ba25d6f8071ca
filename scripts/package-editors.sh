#!/usr/bin/env bash
# Builds the VS Code extension, one .vsix per platform, into build/: zorvane-linux-x64.vsix with a
# zorvane-format that needs only the C library, and zorvane-win32-x64.vsix when the Windows build
# (build-windows/bin/zorvane-format.exe) exists. Then the web page into build/web/.
# Needs Node 20 with npm (the extension's modules come from npm, once).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD/editors/vscode
(cd "$src" && { [ -d node_modules/vscode-languageclient ] || npm ci --no-audit --no-fund; })
node "$src/tools/grammar.js" --check

# The Linux server: libstdc++ and libgcc linked in.
cmake -S . -B build-vsix -DCMAKE_BUILD_TYPE=Release -DZORVANE_GUI=OFF -DZORVANE_TESTS=OFF \
  -DZORVANE_BENCH=OFF "-DZORVANE_DIRS=format;settings;cli" \
  "-DCMAKE_PROJECT_INCLUDE=$src/server/portable-server.cmake" >/dev/null
cmake --build build-vsix -j 3 --target zorvane-format >/dev/null
needed=$(readelf -d build-vsix/bin/zorvane-format | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
for lib in $needed; do
  case $lib in libc.so.*|libm.so.*|ld-linux-*) ;;
    *) echo "build-vsix/bin/zorvane-format needs $lib, which a user may lack" >&2; exit 1 ;;
  esac
done

mkdir -p build
package() { # TARGET SERVER
  local stage=build/vscode-$1
  rm -rf "$stage" && mkdir -p "$stage/server"
  cp -r "$src/package.json" "$src/package-lock.json" "$src/extension.js" "$src/README.md" \
    "$src/language-configuration.json" "$src/.vscodeignore" "$src/syntaxes" "$src/node_modules" "$stage/"
  cp "$2" "$stage/server/"
  [[ $2 == *.exe ]] || strip "$stage/server/$(basename "$2")"
  chmod 755 "$stage/server/"*
  (cd "$stage" && "$src/node_modules/.bin/vsce" package --target "$1" --skip-license \
     --allow-missing-repository --out "../zorvane-$1.vsix" >/dev/null)
  echo "build/zorvane-$1.vsix"
}
package linux-x64 build-vsix/bin/zorvane-format
if [ -f build-windows/bin/zorvane-format.exe ]; then
  package win32-x64 build-windows/bin/zorvane-format.exe
else
  echo "win32-x64 skipped: build-windows/bin/zorvane-format.exe is not built"
fi

if [ -f web/build-web.sh ]; then bash web/build-web.sh; fi
