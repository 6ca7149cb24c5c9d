#!/usr/bin/env bash
# Makes docs/manual/editing-the-map-move.png, the user guide's picture of editing the map: the example
# mission open with table editing ticked and the house's figure selected and dragged, drawn by Qt's
# offscreen platform (no display needed). Uses the build folder given (default: build), configuring
# it when it has not been.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target veskvol_editing_screenshot VeskVolBmp -j"$(nproc)"
QT_QPA_PLATFORM=offscreen "$build/veskvol_editing_screenshot" examples/game examples/mission.vol \
  docs/manual/editing-the-map-move.png
echo "make_editing_screenshot: docs/manual/editing-the-map-move.png written"
