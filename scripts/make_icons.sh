#!/usr/bin/env bash
# Renders the PNG icons the package installs beside the scalable ones, into packaging/icons/hicolor/
# (committed, so that the build needs no SVG renderer). 16 and 32 px are drawn from the simpler
# small designs, which stay legible at that size. Needs rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging"
command -v rsvg-convert >/dev/null || { echo "make_icons: install librsvg2-bin"; exit 1; }
render() {  # SOURCE SIZE CONTEXT NAME
  local folder="icons/hicolor/$2x$2/$3"
  mkdir -p "$folder"
  rsvg-convert --width "$2" --height "$2" --output "$folder/$4.png" "$1"
}
for size in 16 32 48 64 128 256; do
  app=veskvol.svg mime=icons/application-x-veskvol-mission.svg
  [ "$size" -le 32 ] && app=icons/veskvol-small.svg
  [ "$size" -le 16 ] && mime=icons/application-x-veskvol-mission-small.svg
  render "$app" "$size" apps veskvol
  render "$mime" "$size" mimetypes application-x-veskvol-mission
done
echo "make_icons: icons written to packaging/icons/hicolor/"
