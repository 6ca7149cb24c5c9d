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

// Reports the memory reading and the mission's tiles, as items and as a counter.
void Finish(benchmark::State& state, const MemoryReading& memory, int tiles) {
  memory.Finish(state, tiles);
  state.counters["tiles"] = tiles;
}

// Freeing the last iteration's results is left out of the timing: it belongs to closing a mission,
// not to opening one.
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
  Finish(state, memory, size->tiles);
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
  Finish(state, memory, size->tiles);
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
    benchmark::DoNotOptimize(&table);
    FreeUntimed(state, table);
    FreeUntimed(state, memo);
  }
  Finish(state, memory, size->tiles);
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
    benchmark::DoNotOptimize(&table);
    FreeUntimed(state, doc);
    FreeUntimed(state, table);
    FreeUntimed(state, memo);
  }
  Finish(state, memory, size->tiles);
}

void RegisterAll() {
  RegisterForSizes(
      {
          {"Read", &BM_Read},
          {"SplitIndex", &BM_SplitIndex},
          {"Fill", &BM_Fill},
          {"OpenText", &BM_OpenText},
      },
      {&kSize10k, &kSize100k});
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
