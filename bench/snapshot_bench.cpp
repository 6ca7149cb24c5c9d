// The snapshot on the generated missions of 10k and 100k tiles: the whole work as the renderer
// library does it (the mission read, the pictures planned and placed, the map drawn in strips on
// every core, each written to its place in an atomically saved BMP), and the drawing alone into
// /dev/null, which drops the bytes.
//
// ToolAndFloor sets the whole `veskvol-tool snapshot` process against its floor, the time it takes
// to write a file of the same size (1 MiB writes of zeros into a new file, as dd does), the two
// measured back to back in each pass, best of the passes: tool_s, floor_s, tool_per_floor (best
// against best), tool_cpu_s (user and system time of the tool's threads) and the tool's peak
// resident size, peak_MB.
//
// Memory: peak_MB is the peak resident size during the loop, the process's own included; the BMP
// goes to the page cache, which is not part of it. Run one benchmark per process for a peak free
// of other benchmarks' leftovers, e.g. --benchmark_filter='Snapshot/n100k'.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bench_support.h"
#include "imagery/map_snapshot.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "imagery/tile_placing.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"
#include "platform/large_pages.h"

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
  // Every byte written there is dropped.
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  MemoryReading memory;
  double process_seconds = 0;
  for (auto _ : state) {
    const double before = ProcessSeconds();
    if (WriteMapBmp(stack, picture, sink) != 0) state.SkipWithError("the sink refused a write");
    process_seconds += ProcessSeconds() - before;
  }
  state.counters["process_cpu_s"] = process_seconds / static_cast<double>(state.iterations());
  ::close(sink);
  state.counters["Mpixels"] = static_cast<double>(picture.width * picture.height) / 1e6;
  memory.Finish(state, size->tiles);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes `bytes` zero bytes into a new file at `path` in 1 MiB writes and closes it.
void WriteZeros(const std::string& path, int64_t bytes) {
  const std::vector<char> block(size_t{1} << 20, '\0');
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  while (ok && bytes > 0) {
    const ssize_t written =
        ::write(fd, block.data(), static_cast<size_t>(std::min<int64_t>(bytes, block.size())));
    ok = written > 0;
    bytes -= written;
  }
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "Could not write %s\n", path.c_str());
    std::exit(1);
  }
}

void BM_ToolAndFloor(benchmark::State& state, const MissionSize* size) {
  const std::string folder = MissionFolder(*size);
  const std::string output = folder + "/tool-snapshot.bmp";
  const std::string floor_file = folder + "/floor.bmp";
  const std::vector<std::string> args = {"snapshot", "--game", folder + "/game", MissionFile(*size),
                                         output};
  // A first run, untimed, gives the file's size and brings the mission and its pictures into the
  // system's cache, as they are for any later snapshot.
  double cpu = 0;
  RunToolProgram(args, cpu);
  const auto file_bytes = static_cast<int64_t>(std::filesystem::file_size(output));
  std::filesystem::remove(output);
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double best_tool = kNone, best_floor = kNone, best_cpu = kNone;
  int64_t peak = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    WriteZeros(floor_file, file_bytes);
    best_floor = std::min(best_floor, SecondsSince(start));
    std::filesystem::remove(floor_file);

    start = std::chrono::steady_clock::now();
    peak = std::max(peak, RunToolProgram(args, cpu));
    const double tool = SecondsSince(start);
    best_tool = std::min(best_tool, tool);
    best_cpu = std::min(best_cpu, cpu);
    std::filesystem::remove(output);
    state.SetIterationTime(tool);
  }
  state.counters["tool_s"] = best_tool;
  state.counters["floor_s"] = best_floor;
  state.counters["tool_per_floor"] = best_tool / best_floor;
  state.counters["tool_cpu_s"] = best_cpu;
  state.counters["peak_MB"] = Megabytes(peak);
  state.counters["file_MB"] = Megabytes(file_bytes);
}

void RegisterAll() {
  RegisterForSizes({{"Snapshot", &BM_Snapshot}, {"DrawOnly", &BM_DrawOnly}},
                   {&kSize10k, &kSize100k});
  benchmark::RegisterBenchmark("ToolAndFloor/n100k", BM_ToolAndFloor, &kSize100k)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(3);
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  // As the tool's start does: the library leaves the process's heap to its host.
  vesk::StartLargeHeapPages();
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
