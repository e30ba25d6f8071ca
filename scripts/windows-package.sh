#!/usr/bin/env bash
# Cross-builds zorvane-format.exe (build-windows/, as scripts/windows-build.sh does, without the
# tests) and packs build/zorvane-format-VERSION-windows-x64.zip: the .exe, its README for Windows
# and the licence, as text files with CR LF line ends.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(zorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DZORVANE_GUI=OFF -DZORVANE_BENCH=OFF \
    "-DZORVANE_DIRS=format;settings;cli" > /dev/null
cmake --build build-windows -j "${ZORVANE_JOBS:-3}" --target zorvane-format
x86_64-w64-mingw32-strip -o build-windows/zorvane-format.exe build-windows/bin/zorvane-format.exe
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp build-windows/zorvane-format.exe "$stage/"
sed 's/$/\r/' packaging/windows/README.txt > "$stage/README.txt"
sed 's/$/\r/' packaging/copyright > "$stage/LICENSE.txt"
zip=$PWD/build/zorvane-format-$version-windows-x64.zip
mkdir -p build
rm -f "$zip"
(cd "$stage" && zip -q -X "$zip" zorvane-format.exe README.txt LICENSE.txt)
unzip -l "$zip"
