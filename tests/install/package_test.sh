#!/usr/bin/env bash
# cpack -G DEB from the build folder, unpacked into a scratch root: the control fields, the
# library dependencies, the files, and the packaged zorvane-format at work on the sample.
set -euo pipefail
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) \
  || { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$scratch"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = zorvane ] || fail "package name"
[ -n "$(dpkg-deb -f "$deb" Version)" ] || fail "no version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqscintilla2-qt6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/zorvane usr/bin/zorvane-format usr/share/zorvane/files/sample.bas \
         usr/share/zorvane/files/keywords.txt usr/share/zorvane/files/help.html \
         usr/share/zorvane/files/pb-wine.sh \
         usr/share/applications/org.zorvane.Zorvane.desktop \
         usr/share/icons/hicolor/scalable/apps/zorvane.svg \
         usr/share/metainfo/org.zorvane.Zorvane.metainfo.xml \
         usr/share/man/man1/zorvane-format.1.gz usr/share/doc/zorvane/copyright; do
  [ -e "$root/$f" ] || fail "not in the package: $f"
done
sample="$root/usr/share/zorvane/files/sample.bas"
cmp <("$root/usr/bin/zorvane-format" "$sample") <("$build/bin/zorvane-format" "$sample") \
  || fail "the packaged zorvane-format formats differently"
"$root/usr/bin/zorvane-format" --check "$sample" >/dev/null && fail "--check passed an unformatted sample"
echo "package $(basename "$deb"): ok"
