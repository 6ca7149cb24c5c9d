#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture the AppStream metainfo shows: the editor with the example
# mission open, drawn by Qt's offscreen platform (no display needed). Uses the build folder given
# (default: build), configuring it when it has not been.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target veskvol_screenshot VeskVolBmp -j"$(nproc)"
QT_QPA_PLATFORM=offscreen "$build/veskvol_screenshot" examples/game examples/mission.vol \
  docs/screenshot.png
echo "make_screenshot: docs/screenshot.png written"
