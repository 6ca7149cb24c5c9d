// The map's imagery on the generated missions of 10k and 100k tiles: the floor (reading and
// decoding each distinct picture file once), the picture load plan over the whole table, the
// refresh plan over the loaded tiles, and the TILE export.
//
// Memory: each benchmark resets the process's resident-set peak before its loop and reports the
// resident size before (rss_before_MB), the peak during the loop (peak_MB), their difference
// (pass_MB), and the pixel memory the action's pictures and variants hold (pixels_MB). Run one
// benchmark per process for a peak free of other benchmarks' leftovers, e.g.
// --benchmark_filter='LoadPlan/n100k'.

#include <benchmark/benchmark.h>

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "imagery/imagery.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "imagery/tile_refresh_plan.h"
#include "mission/mission_document.h"
#include "mission/mission_text.h"
#include "mission/tile_export.h"
#include "mission/tile_table.h"

namespace vesk::bench {
namespace {

// An opened mission: its filled tile table, its tile count and its game folder.
struct OpenedMission {
  TileTable table;
  int tiles = 0;
  QString game_folder;
};

OpenedMission Open(const MissionSize& size) {
  MissionDocument doc;
  ReadMissionFile(QString::fromStdString(MissionFile(size)), doc);
  IndexMission(doc);
  OpenedMission mission;
  std::vector<std::string> memo;
  FillTileTable(doc, mission.table, memo);
  mission.tiles = static_cast<int>(doc.tiles.size());
  mission.game_folder = QString::fromStdString(MissionFolder(size) + "/game");
  return mission;
}

// Reports the memory reading, `items` items and the pixel memory the action's pictures hold.
void Finish(benchmark::State& state, const MemoryReading& memory, int items, int64_t pixel_bytes) {
  memory.Finish(state, items);
  state.counters["pixels_MB"] = Megabytes(pixel_bytes);
}

bool NoPictureYet(int) { return false; }

// The floor under the load: every distinct file the load reads, read and decoded once.
void BM_DecodeFloor(benchmark::State& state, const MissionSize* size) {
  const OpenedMission mission = Open(*size);
  std::set<std::string> names;
  for (const TileRow& row : mission.table.Rows()) {
    const std::string& file = row[kColFile];
    if (row[kColX].empty() || file.starts_with('-') || file.find('.') == std::string::npos) {
      continue;
    }
    const PictureFiles files = LookUpPictureFiles(TileFormat(file), file);
    if (!files.picture.empty()) names.insert(files.picture);
    if (!files.mask.empty()) names.insert(files.mask);
  }
  MemoryReading memory;
  int64_t pixel_bytes = 0;
  for (auto _ : state) {
    PictureStore store(mission.game_folder);
    for (const std::string& name : names) benchmark::DoNotOptimize(store.Get(name).image.bits());
    pixel_bytes = store.PixelBytes();
  }
  state.counters["files"] = static_cast<double>(names.size());
  Finish(state, memory, static_cast<int>(names.size()), pixel_bytes);
}

void BM_LoadPlan(benchmark::State& state, const MissionSize* size) {
  const OpenedMission mission = Open(*size);
  MemoryReading memory;
  int64_t pixel_bytes = 0;
  size_t placements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TileTable table = mission.table;  // the load writes Width and Height cells
    state.ResumeTiming();
    PictureStore store(mission.game_folder);
    TileLoadResult result = PlanTileLoad(table, mission.tiles, store, NoPictureYet);
    if (result.error) state.SkipWithError(result.error->what());
    placements = result.placements.size();
    pixel_bytes = store.PixelBytes();
    benchmark::DoNotOptimize(result.stacking.data());
    state.PauseTiming();
    result = {};
    table = {};
    state.ResumeTiming();
  }
  state.counters["placements"] = static_cast<double>(placements);
  Finish(state, memory, mission.tiles, pixel_bytes);
}

void BM_RefreshPlan(benchmark::State& state, const MissionSize* size) {
  OpenedMission mission = Open(*size);
  std::vector<ExistingTile> existing(static_cast<size_t>(mission.tiles));
  {
    PictureStore store(mission.game_folder);
    const TileLoadResult loaded = PlanTileLoad(mission.table, mission.tiles, store, NoPictureYet);
    if (loaded.error) state.SkipWithError(loaded.error->what());
    for (const TilePlacement& placement : loaded.placements) {
      existing[placement.tile] = {true, placement.key};
    }
  }
  const auto lookup = [&](int tile) {
    return tile < static_cast<int>(existing.size()) ? existing[tile] : ExistingTile{};
  };
  MemoryReading memory;
  int64_t pixel_bytes = 0;
  for (auto _ : state) {
    PictureStore store(mission.game_folder);
    TileRefreshResult result = PlanTileRefresh(mission.table, store, lookup);
    if (result.error) state.SkipWithError(result.error->what());
    pixel_bytes = store.PixelBytes();
    benchmark::DoNotOptimize(result.tiles.data());
    state.PauseTiming();
    result = {};
    state.ResumeTiming();
  }
  Finish(state, memory, mission.tiles, pixel_bytes);
}

void BM_Export(benchmark::State& state, const MissionSize* size) {
  const OpenedMission mission = Open(*size);
  MemoryReading memory;
  int64_t bytes = 0;
  for (auto _ : state) {
    const std::string file = TileExportFileBytes(ExportTileLines(mission.table));
    bytes = static_cast<int64_t>(file.size());
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  Finish(state, memory, mission.tiles, 0);
}

void RegisterAll() {
  RegisterForSizes(
      {
          {"DecodeFloor", &BM_DecodeFloor},
          {"LoadPlan", &BM_LoadPlan},
          {"RefreshPlan", &BM_RefreshPlan},
          {"Export", &BM_Export},
      },
      {&kSize10k, &kSize100k});
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
