#!/usr/bin/env bash
# cmake --install into a scratch prefix: every file in its place, the installed zorvane-format
# formats the sample as the built one does, and the installed window keeps its settings and work
# folder in the user's folders, never beside the program.
set -euo pipefail
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/zorvane bin/zorvane-format \
         share/zorvane/files/keywords.txt share/zorvane/files/sample.bas share/zorvane/files/help.html \
         share/zorvane/files/pb-wine.sh \
         share/applications/org.zorvane.Zorvane.desktop \
         share/icons/hicolor/scalable/apps/zorvane.svg \
         share/metainfo/org.zorvane.Zorvane.metainfo.xml \
         share/man/man1/zorvane-format.1.gz share/doc/zorvane/copyright; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done

sample="$prefix/share/zorvane/files/sample.bas"
cmp <("$prefix/bin/zorvane-format" "$sample") <("$build/bin/zorvane-format" "$sample") \
  || fail "the installed zorvane-format formats differently"
zcat "$prefix/share/man/man1/zorvane-format.1.gz" >"$scratch/man"
grep -q 'ManageBlankLines and' "$scratch/man" || fail "the man page lacks the options"

# The installed window, closed by its test hook: settings in ~/.config/zorvane, work data in
# ~/.local/share/zorvane.
home="$scratch/home"
mkdir -p "$home"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_RUNTIME_DIR="$scratch" QT_QPA_PLATFORM=offscreen ZORVANE_TEST_CLOSE_MS=300 \
  "$prefix/bin/zorvane" 2>"$scratch/err" || { cat "$scratch/err" >&2; fail "the window did not end normally"; }
ini="$home/.config/zorvane/zorvane.ini"
[ -f "$ini" ] || fail "no settings file in the user's settings folder"
grep -q "^FileName=$sample" "$ini" || fail "the default document is not the installed sample"
[ -d "$home/.local/share/zorvane/tempfiles" ] || fail "no work folder in the user's data folder"
[ -x "$prefix/share/zorvane/files/pb-wine.sh" ] || fail "the Wine wrapper is not executable"
[ "$(ls "$prefix/bin")" = "$(printf 'zorvane\nzorvane-format')" ] \
  || fail "something was written beside the installed program: $(ls "$prefix/bin")"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.zorvane.Zorvane.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.zorvane.Zorvane.metainfo.xml" >"$scratch/as" \
    || { cat "$scratch/as" >&2; fail "AppStream metadata"; }
fi
echo "installed layout and both modes: ok"
