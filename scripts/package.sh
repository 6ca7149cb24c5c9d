#!/usr/bin/env bash
# Builds the Debian package of the editor (Release build) into build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vesk_setup
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF \
  -DVESK_BUILD_BENCH=OFF >/dev/null
cmake --build build-package -j"$(vesk_jobs)"
(cd build-package && cpack)
ls build-package/*.deb
