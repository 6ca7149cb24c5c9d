#!/usr/bin/env bash
# Builds the editor (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vesk_setup
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(vesk_jobs)" --target veskvol veskvol-tool
exec ./build/veskvol "$@"
