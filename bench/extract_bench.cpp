// "Extract selected" on the generated mission of 100k tiles: 1,000 POLYs, their text, their
// package picture and their picture folder, written to a temporary folder.
//
// The choice: a whole-map bounding box would be a picture of 20480 x 20480 pixels (1.6 GB), more
// than a package picture may be, so the benchmark takes the 1,000 POLYs whose tiles' centre lies
// nearest the middle of the map, as a user picks the objects of one region. POLYs without tiles
// have no place on the map and are not chosen.
//
// What the window already holds when the button is pressed is made before the loop: the mission,
// its tile table and the picture load's placements (the shown extraction copies). "First" writes
// each iteration's package into a new, empty folder (the first extraction under a name: every
// picture file is a new file); "Again" writes over the previous iteration's package, as a repeated
// extraction under one name does. Times are wall-clock: writing files waits for the disk.
//
// Memory: as in the other benchmarks, the resident-set peak is reset before the loop; peak_MB is
// the process's peak during it, pass_MB the part above the resident size before it.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "extract/extraction.h"
#include "extract/package_picture.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"
#include "platform/file_access.h"

namespace vesk::bench {
namespace {

constexpr int kChosenPolys = 1000;

// The mission as the main window holds it after the open action.
struct OpenedMission {
  MissionDocument doc;
  TileTable table;
  std::vector<const TilePlacement*> placement_of;  // by tile number; null without a picture
  TileLoadResult load;
  QString game_folder;
};

const OpenedMission& Opened(const MissionSize& size) {
  static OpenedMission mission = [&] {
    OpenedMission opened;
    ReadMissionFile(QString::fromStdString(MissionFile(size)), opened.doc);
    IndexMission(opened.doc);
    std::vector<std::string> memo;
    FillTileTable(opened.doc, opened.table, memo);
    opened.game_folder = QString::fromStdString(MissionFolder(size) + "/game");
    PictureStore store(opened.game_folder);
    opened.load = PlanTileLoad(opened.table, static_cast<int>(opened.doc.tiles.size()), store,
                               [](int) { return false; });
    opened.placement_of.assign(opened.doc.tiles.size(), nullptr);
    for (const TilePlacement& placement : opened.load.placements) {
      opened.placement_of[static_cast<size_t>(placement.tile)] = &placement;
    }
    return opened;
  }();
  return mission;
}

// The POLYs whose tiles' mean centre lies nearest (cx, cy), nearest first.
std::vector<int32_t> PolysNear(const OpenedMission& mission, double cx, double cy, int count) {
  std::vector<std::pair<double, int32_t>> by_distance;
  for (size_t p = 0; p < mission.doc.polys.size(); ++p) {
    double sx = 0;
    double sy = 0;
    int placed = 0;
    for (const int32_t n : mission.doc.polys[p].tiles) {
      const TilePlacement* placement = mission.placement_of[static_cast<size_t>(n)];
      if (placement == nullptr) continue;
      sx += placement->x + placement->width / 2.0;
      sy += placement->y + placement->height / 2.0;
      ++placed;
    }
    if (placed == 0) continue;
    by_distance.emplace_back(std::hypot(sx / placed - cx, sy / placed - cy),
                             static_cast<int32_t>(p));
  }
  const size_t keep = std::min(by_distance.size(), static_cast<size_t>(count));
  std::partial_sort(by_distance.begin(), by_distance.begin() + static_cast<ptrdiff_t>(keep),
                    by_distance.end());
  std::vector<int32_t> polys;
  for (size_t i = 0; i < keep; ++i) polys.push_back(by_distance[i].second);
  return polys;
}

// The request the window makes for the chosen POLYs, their tiles' copies shown.
ExtractionRequest Request(const OpenedMission& mission, const std::vector<int32_t>& polys,
                          bool with_picture, const QString& base) {
  ExtractionRequest request;
  request.doc = &mission.doc;
  request.table = &mission.table;
  request.polys = polys;
  if (with_picture) {
    for (const int32_t p : polys) {
      for (const int32_t n : mission.doc.polys[static_cast<size_t>(p)].tiles) {
        const TilePlacement* placement = mission.placement_of[static_cast<size_t>(n)];
        if (placement != nullptr) request.copies.push_back(ExtractionCopyOf(*placement));
      }
    }
  }
  request.game_folder = mission.game_folder;
  request.base_path = base;
  request.ask_fill_colour = [] { return std::optional<QRgb>(); };
  return request;
}

void BM_Extract(benchmark::State& state, const MissionSize* size, bool with_picture, bool fresh) {
  const OpenedMission& mission = Opened(*size);
  if (mission.load.error) {
    state.SkipWithError(mission.load.error->what());
    return;
  }
  const double middle = size->map / 2.0;
  const std::vector<int32_t> polys = PolysNear(mission, middle, middle, kChosenPolys);
  auto folder = std::make_unique<QTemporaryDir>();
  ExtractionRequest request = Request(mission, polys, with_picture, folder->path() + "/object");
  if (!fresh) ExtractObjects(request);  // the package that the loop writes over

  const MemoryReading memory;
  ExtractionOutcome outcome;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      folder = std::make_unique<QTemporaryDir>();
      request.base_path = folder->path() + "/object";
      state.ResumeTiming();
    }
    outcome = ExtractObjects(request);
    benchmark::DoNotOptimize(outcome.missing_files.data());
  }
  memory.Finish(state, static_cast<int64_t>(polys.size()));
  const QString base = request.base_path;

  size_t tiles = 0;
  for (const int32_t p : polys) tiles += mission.doc.polys[static_cast<size_t>(p)].tiles.size();
  state.counters["polys"] = static_cast<double>(polys.size());
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["copies"] = static_cast<double>(request.copies.size());
  if (const std::optional<PackageBounds> bounds = PackagePictureBounds(request.copies)) {
    state.counters["picture_w"] = static_cast<double>(bounds->Width());
    state.counters["picture_h"] = static_cast<double>(bounds->Height());
  }
  state.counters["wad_files"] =
      static_cast<double>(QDir(PictureFolderPath(base)).entryList(QDir::Files).size());
  state.counters["text_KB"] =
      static_cast<double>(ReadFileBytes(PackageTextPath(base)).size()) / 1024.0;
  state.counters["missing"] = static_cast<double>(outcome.missing_files.size());
}

void RegisterAll() {
  const struct {
    const char* name;
    bool with_picture;
    bool fresh;
  } kVariants[] = {
      {"Extract1000Polys/first/n100k", true, true},
      {"Extract1000Polys/again/n100k", true, false},
      {"Extract1000PolysNoPicture/first/n100k", false, true},
  };
  for (const auto& variant : kVariants) {
    benchmark::RegisterBenchmark(variant.name, &BM_Extract, &kSize100k, variant.with_picture,
                                 variant.fresh)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(3.0);
  }
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
