#!/usr/bin/env bash
# Installs the Debian 12 packages that Zorvane needs to build, run and test
# (bash scripts/deps.sh [--editors] [--bench]).
set -euo pipefail
pkgs=(build-essential cmake pkg-config clang-format
      qt6-base-dev qt6-svg-dev libqt6svg6 libqscintilla2-qt6-dev
      libsimpleini-dev libcli11-dev libdtl-dev
      libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
      clang libclang-rt-14-dev clang-tidy
      xvfb xauth openbox x11-utils xdotool imagemagick xdg-utils time
      help2man dpkg-dev desktop-file-utils appstream fonts-dejavu-core neovim
      g++-mingw-w64-x86-64 wine64 googletest zip emacs-nox elpa-eglot)
# --editors: what scripts/test-editors.sh needs besides Node 20 and npm (chromium for the browser
# tests, ripgrep and libkrb5-dev for code-server, emscripten for the web page).
# --bench: SciTE, the plain editor on Scintilla that bench/app/open_bench.py times the window's
# open against.
for option in "$@"; do
  case "$option" in
    --editors) pkgs+=(chromium ripgrep libkrb5-dev emscripten) ;;
    --bench) pkgs+=(scite) ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
