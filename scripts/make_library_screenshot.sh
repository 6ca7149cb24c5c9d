#!/usr/bin/env bash
# Makes docs/manual/package-library.png, the user guide's picture of the Packages panel: the
# compositing window over a folder of packages that the program draws itself, drawn by Qt's
# offscreen platform (no display needed). Uses the build folder given (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target veskvol_library_screenshot -j"$(nproc)"
QT_QPA_PLATFORM=offscreen "$build/veskvol_library_screenshot" docs/manual/package-library.png
echo "make_library_screenshot: docs/manual/package-library.png written"
