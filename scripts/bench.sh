#!/usr/bin/env bash
# Builds the benchmarks in Release (in build-rel) and runs every benchmark in a process of its own,
# so that no benchmark's memory or warm caches count for another. The results go to
# bench-results/<date>/ as one JSON file per benchmark, and a summary table is printed at the end.
#
#   bash scripts/bench.sh [--repetitions N] [REGEX...]
#
# A REGEX picks the benchmarks whose "<program>/<benchmark>" name it matches (for example
# "window/OpenAndFirstPaint" or "snapshot"); without one every benchmark runs, which takes a
# while: the 1M-tile missions are generated the first time they are needed (about 90 MB each).
# --repetitions runs each benchmark that many times in its own process, and the summary gives the
# median. See docs/PERFORMANCE.md for what each benchmark measures.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vesk_setup

repetitions=1
patterns=()
while [ $# -gt 0 ]; do
  case "$1" in
    --repetitions) repetitions="$2"; shift 2 ;;
    *) patterns+=("$1"); shift ;;
  esac
done

build=build-rel
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=ON \
  >/dev/null
cmake --build "$build" -j"$(vesk_jobs)" >/dev/null

out="bench-results/$(date -u +%Y-%m-%d)"
mkdir -p "$out"
{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
  echo "cores: $(nproc)"
  grep -m1 "model name" /proc/cpuinfo || true
  grep MemTotal /proc/meminfo || true
  echo "kernel: $(uname -r)"
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
} >"$out/machine.txt"
cat "$out/machine.txt"

export QT_QPA_PLATFORM=offscreen
for program in "$build"/bench/veskvol_bench_*; do
  [ -x "$program" ] || continue
  short=$(basename "$program")
  short=${short#veskvol_bench_}
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    full="$short/$name"
    if [ ${#patterns[@]} -gt 0 ]; then
      matched=0
      for pattern in "${patterns[@]}"; do
        if [[ "$full" =~ $pattern ]]; then matched=1; fi
      done
      [ "$matched" -eq 1 ] || continue
    fi
    for ((run = 1; run <= repetitions; run++)); do
      file="$out/${full//\//__}.$run.json"
      echo "== $full (run $run)"
      # Anchored: a name that is a prefix of another runs alone.
      filter="^$(printf '%s' "$name" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
      "$program" --benchmark_filter="$filter" --benchmark_out="$file" \
        --benchmark_out_format=json | grep -E "^[A-Za-z]" | grep -v "^Running\|^Run on\|^CPU\|^Load\|^---\|^Benchmark" || true
    done
  done < <("$program" --benchmark_list_tests=true 2>/dev/null)
done

python3 - "$out" <<'EOF'
import json, glob, os, statistics, sys
out = sys.argv[1]
runs = {}
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    with open(path) as f:
        data = json.load(f)
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        key = os.path.basename(path).rsplit(".", 2)[0].replace("__", "/")
        runs.setdefault(key, []).append(b)
skip = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
        "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
        "time_unit", "items_per_second", "bytes_per_second"}
lines = ["| Benchmark | Runs | Wall (median) | CPU (median) | Counters (median) |",
         "|---|---|---|---|---|"]
for key, items in runs.items():
    unit = items[0].get("time_unit", "ns")
    wall = statistics.median(b["real_time"] for b in items)
    cpu = statistics.median(b["cpu_time"] for b in items)
    counters = []
    for name in items[0]:
        if name in skip or not isinstance(items[0][name], (int, float)):
            continue
        value = statistics.median(b.get(name, 0) for b in items)
        counters.append(f"{name} {value:.4g}")
    lines.append(f"| {key} | {len(items)} | {wall:.4g} {unit} | {cpu:.4g} {unit} | "
                 + ", ".join(counters) + " |")
summary = "\n".join(lines)
with open(os.path.join(out, "summary.md"), "w") as f:
    f.write(summary + "\n")
print(summary)
EOF
echo "results: $out"
