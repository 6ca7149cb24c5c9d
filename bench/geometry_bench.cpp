// The mission's geometry: the outline index built from the opened document (29k POLY statements
// on the 100k mission), with the memory it holds. `veskvol-tool geometry` is timed with the other
// tool runs (tool_bench.cpp).
//
// Counters: outlines, index_MB (what the index holds), peak_MB / pass_MB (see MemoryReading).

#include <benchmark/benchmark.h>

#include <QString>

#include "bench_support.h"
#include "geometry/mission_geometry.h"
#include "mission/mission_document.h"

namespace vesk::bench {
namespace {

void BM_OutlineIndex(benchmark::State& state, const MissionSize* size) {
  MissionDocument doc;
  ReadMissionFile(QString::fromStdString(MissionFile(*size)), doc);
  IndexMission(doc);
  MemoryReading memory;
  size_t outlines = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const MissionGeometry geometry(doc);
    outlines = geometry.Outlines().size();
    bytes = geometry.MemoryBytes();
    benchmark::DoNotOptimize(geometry.Outlines().data());
  }
  state.counters["polys"] = static_cast<double>(doc.polys.size());
  state.counters["outlines"] = static_cast<double>(outlines);
  state.counters["index_MB"] = Megabytes(static_cast<int64_t>(bytes));
  memory.Finish(state, static_cast<int64_t>(doc.polys.size()));
}

void RegisterAll() {
  RegisterForSizes({{"OutlineIndex", &BM_OutlineIndex}}, {&kSize10k, &kSize100k});
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
