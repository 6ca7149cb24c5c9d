#!/usr/bin/env bash
# CI: makes the Debian package from an existing build folder (default build-tests), checks it with
# lintian and its AppStream metainfo with appstreamcli, unpacks it into a clean folder and runs the
# tool and the editor from there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vesk_setup "${VESK_PACKAGE_CHECK_PACKAGES[@]}"
build=${1:-build-tests}
fail() { echo "package check: $*"; exit 1; }
rm -f "$build"/*.deb "$build"/*.ddeb
(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/*.deb)
ls "$build"/veskvol-dbgsym_*.ddeb >/dev/null 2>&1 || fail "no debug symbols package"

# Debian's checks: no error and no warning (the informational notes are shown, and pass).
lintian_status=0
lintian_output=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || lintian_status=$?
printf '%s\n' "$lintian_output" | grep -v '^running with root privileges' || true
[ "$lintian_status" -eq 0 ] || fail "lintian found problems"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
library="usr/lib/$multiarch/veskvol/libVeskVolBmp.so"
metainfo=usr/share/metainfo/io.github.veskvol.veskvol.metainfo.xml
for file in usr/bin/veskvol usr/bin/veskvol-tool "$library" \
  usr/share/applications/veskvol.desktop usr/share/mime/packages/veskvol.xml "$metainfo" \
  usr/share/icons/hicolor/scalable/apps/veskvol.svg \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-veskvol-mission.svg \
  usr/share/man/man1/veskvol.1.gz usr/share/man/man1/veskvol-tool.1.gz \
  usr/share/bash-completion/completions/veskvol-tool usr/share/doc/veskvol/copyright \
  usr/share/doc/veskvol/changelog.Debian.gz usr/share/veskvol/examples/mission.vol; do
  [ -e "$root/$file" ] || fail "$file is missing"
done
for size in 16 32 48 64 128 256; do
  for icon in apps/veskvol mimetypes/application-x-veskvol-mission; do
    [ -s "$root/usr/share/icons/hicolor/${size}x$size/$icon.png" ] || fail "no $size px $icon icon"
  done
done
[ ! -e "$root/usr/bin/libVeskVolBmp.so" ] || fail "the renderer library is in usr/bin"
[ ! -e "$root/usr/share/doc/veskvol/examples" ] || fail "the examples are in the documentation"

appstreamcli validate --no-net "$root/$metainfo" >/dev/null ||
  { appstreamcli validate --no-net "$root/$metainfo"; fail "the AppStream metainfo is not valid"; }
grep -q '<mediatype>application/x-veskvol-mission</mediatype>' "$root/$metainfo" ||
  fail "the metainfo names no mission type"
grep -qx 'Categories=Graphics;2DGraphics;' "$root/usr/share/applications/veskvol.desktop" ||
  fail "the desktop entry's categories are not Graphics;2DGraphics;"

# One version: the package's, the changelog's, the metainfo's release and the editor's --version.
version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-*}
zcat "$root/usr/share/doc/veskvol/changelog.Debian.gz" | head -1 | grep -qF "veskvol ($version)" ||
  fail "the changelog's newest entry is not $version"
grep -qF "<release version=\"$upstream\"" "$root/$metainfo" || fail "the metainfo's release is not $upstream"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/veskvol" --version | grep -qx "VeskVOL $upstream" ||
  fail "veskvol --version does not say $upstream"

# The man pages read without a warning of the formatter, and name what they document.
for page in veskvol veskvol-tool; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
  MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^ *$page -" ||
    fail "man page $page has no NAME line"
done
bash -n "$root/usr/share/bash-completion/completions/veskvol-tool" || fail "the completion is not bash"

examples="$root/usr/share/veskvol/examples"
"$root/usr/bin/veskvol-tool" table "$examples/mission.vol" >/dev/null
# The snapshot finds the renderer library in the installed tree's library folder.
"$root/usr/bin/veskvol-tool" snapshot --game "$examples/game" "$examples/mission.vol" "$root/shot.bmp"
[ -s "$root/shot.bmp" ] || fail "no snapshot was written"
# A double-click on a mission passes its path; *.vol files are missions.
grep -qx 'Exec=veskvol %f' "$root/usr/share/applications/veskvol.desktop" ||
  fail "the desktop entry does not take a file"
grep -q 'MimeType=application/x-veskvol-mission;' "$root/usr/share/applications/veskvol.desktop" ||
  fail "the desktop entry names no mission type"
grep -q '<glob pattern="\*.vol"/>' "$root/usr/share/mime/packages/veskvol.xml" ||
  fail "the mission type has no *.vol pattern"
grep -q '<icon name="application-x-veskvol-mission"/>' "$root/usr/share/mime/packages/veskvol.xml" ||
  fail "the mission type has no icon of its own"
# Help and the version need no display.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/veskvol" --help | grep -q -- '--game' ||
  fail "no help without a display"
# The editor starts and keeps running until it is stopped; its settings go to the user's folder.
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config"
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/veskvol" && status=0 || status=$?
[ "$status" -eq 124 ] || fail "the editor ended with $status"
[ ! -e "$root/usr/bin/veskvol.ini" ] || fail "settings beside the program"
echo "package check: $(basename "$deb") passes lintian and appstreamcli, installs and runs"
