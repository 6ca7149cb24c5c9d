#!/usr/bin/env bash
# CI: makes the Debian package from an existing build folder (default build-tests), unpacks it into
# a clean folder and runs the tool and the editor from there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tests}
rm -f "$build"/*.deb
(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/veskvol usr/bin/veskvol-tool usr/bin/libVeskVolBmp.so usr/bin/libVeskVolBmp.so \
  usr/share/applications/veskvol.desktop usr/share/mime/packages/veskvol.xml \
  usr/share/icons/hicolor/scalable/apps/veskvol.svg usr/share/doc/veskvol/examples/mission.vol; do
  [ -e "$root/$file" ] || { echo "package check: $file is missing"; exit 1; }
done
examples="$root/usr/share/doc/veskvol/examples"
"$root/usr/bin/veskvol-tool" table "$examples/mission.vol" >/dev/null
# The snapshot finds the renderer library installed beside the program.
"$root/usr/bin/veskvol-tool" snapshot --game "$examples/game" "$examples/mission.vol" "$root/shot.bmp"
[ -s "$root/shot.bmp" ] || { echo "package check: no snapshot was written"; exit 1; }
# The snapshot finds the renderer library installed beside the program.
"$root/usr/bin/veskvol-tool" snapshot --game "$root/usr/share/doc/veskvol/examples/game" \
  "$root/usr/share/doc/veskvol/examples/mission.vol" "$root/snapshot"
[ -s "$root/snapshot.bmp" ] || { echo "package check: no snapshot"; exit 1; }
# A double-click on a mission passes its path; *.vol files are missions.
grep -qx 'Exec=veskvol %f' "$root/usr/share/applications/veskvol.desktop" ||
  { echo "package check: the desktop entry does not take a file"; exit 1; }
grep -q 'MimeType=application/x-veskvol-mission;' "$root/usr/share/applications/veskvol.desktop" ||
  { echo "package check: the desktop entry names no mission type"; exit 1; }
grep -q '<glob pattern="\*.vol"/>' "$root/usr/share/mime/packages/veskvol.xml" ||
  { echo "package check: the mission type has no *.vol pattern"; exit 1; }
# Help and the version need no display.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/veskvol" --help | grep -q -- '--game' ||
  { echo "package check: no help without a display"; exit 1; }
# The editor starts and keeps running until it is stopped; its settings go to the user's folder.
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config"
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/veskvol" && status=0 || status=$?
[ "$status" -eq 124 ] || { echo "package check: the editor ended with $status"; exit 1; }
[ ! -e "$root/usr/bin/veskvol.ini" ] || { echo "package check: settings beside the program"; exit 1; }
echo "package check: $(basename "$deb") installs and runs"
