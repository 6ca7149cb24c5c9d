// The snapshot on the generated missions of 10k and 100k tiles: the whole work as the renderer
// library does it (the mission read, the pictures planned and placed, the map drawn in strips on
// every core and streamed into an atomically saved BMP), and the drawing alone into a device that
// drops the bytes.
//
// Memory: peak_MB is the peak resident size during the loop, the process's own included; the BMP
// goes to the page cache, which is not part of it. Run one benchmark per process for a peak free
// of other benchmarks' leftovers, e.g. --benchmark_filter='Snapshot/n100k'.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QIODevice>
#include <QString>
#include <string>

#include "bench_support.h"
#include "mapview/map_snapshot.h"
#include "mapview/picture_store.h"
#include "mapview/tile_load_plan.h"
#include "mapview/tile_placing.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"

namespace vesk::bench {
namespace {

// User and system time of the whole process, every thread included, in seconds: the drawing runs
// on several threads, which the benchmark's own CPU time (the calling thread's) leaves out.
double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QString GameFolder(const MissionSize& size) {
  return QString::fromStdString(MissionFolder(size) + "/game");
}

void BM_Snapshot(benchmark::State& state, const MissionSize* size) {
  const QString mission = QString::fromStdString(MissionFile(*size));
  const QString output = QString::fromStdString(MissionFolder(*size) + "/snapshot.bmp");
  MemoryReading memory;
  SnapshotOutcome outcome;
  double process_seconds = 0;
  for (auto _ : state) {
    const double before = ProcessSeconds();
    outcome = WriteMapSnapshot(mission, GameFolder(*size), output);
    process_seconds += ProcessSeconds() - before;
    state.PauseTiming();
    QFile::remove(output);  // each pass writes a new file, as the user's snapshot does
    state.ResumeTiming();
  }
  state.counters["process_cpu_s"] = process_seconds / static_cast<double>(state.iterations());
  state.counters["width"] = static_cast<double>(outcome.size.width);
  state.counters["height"] = static_cast<double>(outcome.size.height);
  state.counters["file_MB"] = Megabytes(SnapshotFileBytes(outcome.size.width, outcome.size.height));
  memory.Finish(state, size->tiles);
}

// A device that takes every byte and keeps none.
class DroppingDevice : public QIODevice {
 public:
  DroppingDevice() { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override { return size; }
};

void BM_DrawOnly(benchmark::State& state, const MissionSize* size) {
  TileStack stack(QImage::Format_BGR888);
  {
    MissionDocument doc;
    ReadMissionFile(QString::fromStdString(MissionFile(*size)), doc);
    IndexMission(doc);
    TileTable table;
    std::vector<std::string> memo;
    FillTileTable(doc, table, memo);
    PictureStore store(GameFolder(*size));
    const TileLoadResult plan =
        PlanTileLoad(table, static_cast<int>(doc.tiles.size()), store, [](int) { return false; });
    if (plan.error) state.SkipWithError(plan.error->what());
    PlaceTilePictures(plan.placements, stack, nullptr);
    StackTilePictures(plan.stacking, stack, nullptr);
  }
  const MapPictureSize picture = MapPictureSizeOf(stack);
  MemoryReading memory;
  double process_seconds = 0;
  for (auto _ : state) {
    const double before = ProcessSeconds();
    DroppingDevice sink;
    WriteMapBmp(stack, picture, sink, QStringLiteral("sink"));
    process_seconds += ProcessSeconds() - before;
  }
  state.counters["process_cpu_s"] = process_seconds / static_cast<double>(state.iterations());
  state.counters["Mpixels"] = static_cast<double>(picture.width * picture.height) / 1e6;
  memory.Finish(state, size->tiles);
}

void RegisterAll() {
  RegisterForSizes({{"Snapshot", &BM_Snapshot}, {"DrawOnly", &BM_DrawOnly}},
                   {&kSize10k, &kSize100k});
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
