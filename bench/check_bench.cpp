// `veskvol-tool check --game` run as a user runs it, on the generated missions of 100k tiles and
// (generated on demand) a million tiles with 1,000 pictures on a 65536-pixel map: the whole check,
// text and picture files, with the program's start. Goals: under 1 s for 100k, under 5 s for 1M.
//
// Counters: mission_MB (the file), peak_MB (the tool's maximum resident size).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench_support.h"

namespace vesk::bench {
namespace {

void BM_CheckWithGame(benchmark::State& state, const MissionSize* size) {
  const std::string folder = MissionFolder(*size);
  const std::string mission = folder + "/mission.vol";
  int64_t peak = 0;
  for (auto _ : state) {
    // A generated mission has no error: any exit code but 0 ends the benchmark.
    peak = std::max(peak, RunToolProgram({"check", "--game", folder + "/game", mission}));
  }
  state.counters["mission_MB"] =
      Megabytes(static_cast<int64_t>(std::filesystem::file_size(mission)));
  state.counters["peak_MB"] = Megabytes(peak);
  state.counters["tiles"] = size->tiles;
  state.SetItemsProcessed(state.iterations() * size->tiles);
}

void RegisterAll() {
  for (const MissionSize* size : {&kSize10k, &kSize100k, &kSize1M}) {
    const std::string label = "CheckWithGame/" + std::string(size->name);
    benchmark::RegisterBenchmark(label.c_str(), BM_CheckWithGame, size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
