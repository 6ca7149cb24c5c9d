// Save mission after editing the map, on the open mission document: every tenth tile moved by 40
// right and down (one step, the move of a selection), every hundredth tile deleted (one
// step), then the save. open_ms and open_peak_MB are the open's (read, index, table), edit_ms the
// two steps', save_ms the save's; moved_peak_MB is the peak after the move, edit_peak_MB after the
// deletion too, peak_MB the peak of the edits and the save together, and peak_vs_open_percent how
// far that lies above the open's peak. Run one size per process:
//   taskset -c 0,1 veskvol_bench_mission_edits --benchmark_filter=n1M

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <string>
#include <vector>

#include "bench_support.h"
#include "mission/commands/offset_tiles.h"
#include "mission/commands/remove_tiles.h"
#include "mission/opened_mission.h"

namespace vesk::bench {
namespace {

void BM_SaveAfterEdits(benchmark::State& state, const MissionSize* size) {
  MissionFolder(*size);
  const QString copy = BenchDataFolder("mission-edits") + "mission.vol";
  double open_ms = 0;
  double edit_ms = 0;
  double save_ms = 0;
  int64_t open_peak = 0;
  int64_t peak = 0;
  int64_t moved_peak = 0;
  int64_t edit_peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(copy);
    QFile::remove(copy + ".bak");
    if (!QFile::copy(QString::fromStdString(MissionFile(*size)), copy)) {
      state.SkipWithError("the mission could not be copied");
      return;
    }
    ResetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    OpenedMission mission;
    mission.ReadFile(copy);
    mission.Index();
    mission.FillTable();
    open_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    open_peak = PeakMemoryBytes();

    ResetPeakMemory();
    timer.restart();
    std::vector<int32_t> moved;
    const int tiles = static_cast<int>(mission.Indexed().tiles.size());
    moved.reserve(static_cast<size_t>(tiles / 10) + 1);
    for (int tile = 0; tile < tiles; tile += 10) moved.push_back(tile);
    mission.UndoStack().push(new OffsetTiles(mission, moved, {}, 40, 40));
    moved_peak = PeakMemoryBytes();
    std::vector<int32_t> deleted;
    for (int tile = 5; tile < tiles; tile += 100) deleted.push_back(tile);
    mission.UndoStack().push(new RemoveTiles(mission, deleted));
    edit_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    edit_peak = PeakMemoryBytes();

    timer.restart();
    state.ResumeTiming();
    const bool saved = mission.Save();
    state.PauseTiming();
    save_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    peak = PeakMemoryBytes();
    if (!saved || mission.IsModified()) state.SkipWithError("the save failed");
    state.ResumeTiming();
  }
  state.counters["open_ms"] = open_ms;
  state.counters["edit_ms"] = edit_ms;
  state.counters["save_ms"] = save_ms;
  state.counters["open_peak_MB"] = Megabytes(open_peak);
  state.counters["moved_peak_MB"] = Megabytes(moved_peak);
  state.counters["edit_peak_MB"] = Megabytes(edit_peak);
  state.counters["peak_MB"] = Megabytes(peak);
  state.counters["peak_vs_open_percent"] =
      100.0 * static_cast<double>(peak - open_peak) / static_cast<double>(open_peak);
}

void RegisterAll() {
  RegisterForSizes({{"SaveAfterEdits", BM_SaveAfterEdits}}, {&kSize100k, &kSize1M});
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
