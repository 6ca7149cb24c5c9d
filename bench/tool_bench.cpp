// veskvol-tool run as a user runs it, on generated missions up to a million tiles: its time and the
// peak memory of its process, set against the size of the mission; and `geometry` on the 100k
// mission. `table` must stay within three
// times the mission's size (plus the program's own few megabytes): the tile table keeps its cells
// as views of the mission's bytes.
//
// Counters: mission_MB (the file), peak_MB (the tool's maximum resident size, as the system
// counts it for the child process), peak_per_mission (peak_MB / mission_MB).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench_support.h"

namespace vesk::bench {
namespace {

void BM_Table(benchmark::State& state, const MissionSize* size) {
  const std::string mission = MissionFile(*size);
  const auto mission_bytes = static_cast<int64_t>(std::filesystem::file_size(mission));
  int64_t peak = 0;
  for (auto _ : state) peak = std::max(peak, RunToolProgram({"table", mission}));
  state.counters["mission_MB"] = Megabytes(mission_bytes);
  state.counters["peak_MB"] = Megabytes(peak);
  state.counters["peak_per_mission"] =
      static_cast<double>(peak) / static_cast<double>(mission_bytes);
  state.counters["tiles"] = size->tiles;
  state.SetItemsProcessed(state.iterations() * size->tiles);
}

// `geometry`: every POLY's outline (29k on the 100k mission) written as an SVG.
void BM_Geometry(benchmark::State& state, const MissionSize* size) {
  const std::string mission = MissionFile(*size);
  const std::string svg = MissionFolder(*size) + "/geometry.svg";
  int64_t peak = 0;
  for (auto _ : state) peak = std::max(peak, RunToolProgram({"geometry", mission, svg}));
  state.counters["peak_MB"] = Megabytes(peak);
  state.counters["svg_MB"] = Megabytes(static_cast<int64_t>(std::filesystem::file_size(svg)));
}

void RegisterAll() {
  benchmark::RegisterBenchmark("Geometry/n100k", BM_Geometry, &kSize100k)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  // The work happens in the child process: only the wall-clock time means anything here.
  for (const MissionSize* size : {&kSize100k, &kSize1M}) {
    const std::string label = "Table/" + std::string(size->name);
    benchmark::RegisterBenchmark(label.c_str(), BM_Table, size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
