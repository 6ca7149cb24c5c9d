// The recovery journal's flush on the generated missions of 100k and 1M tiles, 100 000 of their
// tiles moved (their X and Y cells edited, as a move on the map makes them): gathering the edits
// on the window's thread (capture_ms), writing and syncing the journal on the writer's
// (write_ms), and the journal's size (journal_MB). The base's hash is known already, as it is
// after the first flush. Run pinned, e.g.
//   taskset -c 0,1 veskvol_bench_recovery --benchmark_filter='Flush/n1M'

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "bench_support.h"
#include "mission/commands/edit_tile_cells.h"
#include "mission/opened_mission.h"
#include "platform/file_access.h"
#include "recovery/journal_writer.h"
#include "recovery/mission_journal.h"

namespace vesk::bench {
namespace {

constexpr int kMovedTiles = 100000;

void BM_Flush(benchmark::State& state, const MissionSize* size) {
  const QString path = QString::fromStdString(MissionFile(*size));
  OpenedMission mission;
  mission.ReadFile(path);
  mission.Index();
  mission.FillTable();
  const int tiles = static_cast<int>(mission.Indexed().tiles.size());
  const int step = std::max(1, tiles / kMovedTiles);
  std::vector<CellChange> moves;
  for (int row = 1, moved = 0; row <= tiles && moved < kMovedTiles; row += step, ++moved) {
    for (const int column : {kColX, kColY}) {
      std::string before = mission.Table().Cell(row, column);
      moves.push_back({row, column, before, std::to_string(std::stoll("0" + before) + 7)});
    }
  }
  mission.UndoStack().push(new EditTileCells(mission, std::move(moves)));
  MissionBase base = StatOfFile(path);
  base.hash = HashOfBytes(ReadFileBytes(path));

  const QString folder = BenchDataFolder("recovery");
  JournalWriter writer(folder);
  double capture_ms = 0;
  double write_ms = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    JournalContents contents;
    contents.mission = CaptureMissionEdits(mission, base);
    capture_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    writer.Submit(std::move(contents));
    writer.Wait();
    write_ms = writer.Last().milliseconds;
  }
  state.counters["capture_ms"] = capture_ms;
  state.counters["write_ms"] = write_ms;
  state.counters["journal_MB"] = Megabytes(static_cast<int64_t>(writer.Last().bytes));
  state.counters["moved_tiles"] = std::min(kMovedTiles, tiles);
}

void RegisterAll() { RegisterForSizes({{"Flush", &BM_Flush}}, {&kSize100k, &kSize1M}); }

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
