// The text part of opening a mission, step by step and whole, on the generated missions of 10k and
// 100k tiles.
//
// Memory: before its loop each benchmark hands the allocator's free memory back to the system and
// resets the process's resident-set peak; it reports, as counters, the resident size then
// (rss_before_MB: the program, the loaded input, what earlier benchmarks still hold) and the peak
// during its loop (peak_MB), both for the whole process; the difference is what one pass needs.
// To see the whole process's peak alone, run one benchmark per process, e.g.
//   veskvol_bench_mission --benchmark_filter='^OpenText/n100k$'
// and read its maximum resident size (/usr/bin/time -v) or its peak_MB.

#include <benchmark/benchmark.h>

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"
#include "platform/file_access.h"

namespace vesk::bench {
namespace {

QString MissionPath(const MissionSize& size) { return QString::fromStdString(MissionFile(size)); }

// Starts the memory reading; Finish reports it. Freeing the last iteration's results is left out of
// the timing: it belongs to closing a mission, not to opening one.
class MemoryReading {
 public:
  MemoryReading() : reset_(ResetPeakMemory()), before_(CurrentMemoryBytes()) {}
  void Finish(benchmark::State& state, int tiles) const {
    state.counters["rss_before_MB"] = Megabytes(before_);
    const int64_t peak = PeakMemoryBytes();
    state.counters["peak_MB"] = Megabytes(peak);
    state.counters["pass_MB"] = Megabytes(peak - before_);
    if (!reset_) state.counters["peak_is_process_wide"] = 1;
    state.counters["tiles"] = tiles;
    state.SetItemsProcessed(state.iterations() * tiles);
  }

 private:
  bool reset_;
  int64_t before_;
};

template <typename T>
void FreeUntimed(benchmark::State& state, T& value) {
  state.PauseTiming();
  T{std::move(value)};
  state.ResumeTiming();
}

void BM_Read(benchmark::State& state, const MissionSize* size) {
  const QString path = MissionPath(*size);
  MemoryReading memory;
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string data = ReadFileBytes(path);
    bytes = static_cast<int64_t>(data.size());
    benchmark::DoNotOptimize(data.data());
    FreeUntimed(state, data);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  memory.Finish(state, size->tiles);
}

void BM_SplitIndex(benchmark::State& state, const MissionSize* size) {
  const std::string data = ReadFileBytes(MissionPath(*size));
  MemoryReading memory;
  for (auto _ : state) {
    MissionDocument doc;
    doc.lines = SplitMissionLines(data);
    IndexMission(doc);
    benchmark::DoNotOptimize(doc.tiles.data());
    FreeUntimed(state, doc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
  memory.Finish(state, size->tiles);
}

void BM_Fill(benchmark::State& state, const MissionSize* size) {
  MissionDocument doc;
  ReadMissionFile(MissionPath(*size), doc);
  IndexMission(doc);
  MemoryReading memory;
  for (auto _ : state) {
    TileTable table;
    std::vector<std::string> memo;
    FillTileTable(doc, table, memo);
    benchmark::DoNotOptimize(table.Rows().data());
    FreeUntimed(state, table);
    FreeUntimed(state, memo);
  }
  memory.Finish(state, size->tiles);
}

// What the open action does with the text before any picture: read, split, index, fill.
void BM_OpenText(benchmark::State& state, const MissionSize* size) {
  const QString path = MissionPath(*size);
  MemoryReading memory;
  for (auto _ : state) {
    MissionDocument doc;
    TileTable table;
    std::vector<std::string> memo;
    ReadMissionFile(path, doc);
    IndexMission(doc);
    FillTileTable(doc, table, memo);
    benchmark::DoNotOptimize(table.Rows().data());
    FreeUntimed(state, doc);
    FreeUntimed(state, table);
    FreeUntimed(state, memo);
  }
  memory.Finish(state, size->tiles);
}

void RegisterAll() {
  static constexpr const MissionSize* kSizes[] = {&kSize10k, &kSize100k};
  const std::pair<const char*, void (*)(benchmark::State&, const MissionSize*)> kBenchmarks[] = {
      {"Read", &BM_Read},
      {"SplitIndex", &BM_SplitIndex},
      {"Fill", &BM_Fill},
      {"OpenText", &BM_OpenText},
  };
  for (const auto& [name, function] : kBenchmarks) {
    for (const MissionSize* size : kSizes) {
      const std::string label = std::string(name) + "/" + std::string(size->name);
      benchmark::RegisterBenchmark(label.c_str(), function, size)->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vesk::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
