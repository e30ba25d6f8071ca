#!/usr/bin/env bash
# Cross-builds zorvane-format.exe for 64-bit Windows with MinGW-w64 in build-windows/ (the .exe
# at build-windows/bin/zorvane-format.exe), runs its tests under Wine and compares the .exe with
# the Linux build (build/, its zorvane-format built when missing) byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in x86_64-w64-mingw32-g++-posix wine; do
    if ! command -v "$tool" > /dev/null; then
        echo "windows-build: $tool is missing (apt-get install g++-mingw-w64-x86-64 wine64)" >&2
        exit 1
    fi
done
export WINEDEBUG=-all
# Wine's own prefix, made once and kept apart from the user's.
export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows/wine}
jobs=${ZORVANE_JOBS:-3}
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DZORVANE_GUI=OFF -DZORVANE_BENCH=OFF -DZORVANE_TESTS=ON \
    "-DZORVANE_DIRS=format;settings;cli" -DZORVANE_WERROR="${ZORVANE_WERROR:-OFF}" > /dev/null
cmake --build build-windows -j "$jobs"
# Nothing but the system's own DLLs: the .exe runs where it is copied.
dlls=$(x86_64-w64-mingw32-objdump -p build-windows/bin/zorvane-format.exe | sed -n 's/.*DLL Name: //p' |
       sort -f | tr '\n' ' ')
echo "zorvane-format.exe imports: $dlls"
if [[ ${dlls,,} != "kernel32.dll msvcrt.dll " ]]; then
    echo "windows-build: zorvane-format.exe needs more than KERNEL32 and the C runtime" >&2
    exit 1
fi
ctest --test-dir build-windows --output-on-failure
if [[ ! -x build/bin/zorvane-format ]]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
    cmake --build build -j "$jobs" --target zorvane-format
fi
bash scripts/windows-agreement.sh build/bin/zorvane-format build-windows/bin/zorvane-format.exe
