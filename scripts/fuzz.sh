#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UBSan (in build-fuzz) and
# runs each for a while, starting from the seed corpus in fuzz/corpus/<target>/.
#
#   bash scripts/fuzz.sh [--time SECONDS] [TARGET...]
#
# --time is the time per target (60 seconds unless given); without targets every target runs, one
# after the other. New inputs that reach new code are kept in build-fuzz/fuzz-work/<target>/ (the
# seed corpus in the repository is only read), so a later run goes on from there. A crash, a
# sanitizer report or a broken invariant stops the script with a non-zero exit; the input that did
# it is saved as build-fuzz/fuzz-artifacts/<target>-crash-..., to be replayed with
#   build-fuzz/fuzz/veskvol_fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
VESK_PACKAGES+=(clang libclang-rt-14-dev)
vesk_setup

seconds=60
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets+=("$name")
  done
fi

build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVESK_FUZZ=ON -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target veskvol_fuzzers -j"$(vesk_jobs)"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/fuzz-artifacts"
for name in "${targets[@]}"; do
  work="$build/fuzz-work/$name"
  mkdir -p "$work"
  echo "== fuzzing $name for ${seconds}s"
  log="$build/fuzz-artifacts/$name.log"
  # The first folder takes the new inputs; the seed corpus after it is only read.
  status=0
  "$build/fuzz/veskvol_fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
    "$work" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units)" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzzing $name found a failure (exit $status); the input is in $build/fuzz-artifacts/"
    exit 1
  fi
done
echo "fuzzing done: ${targets[*]}"
