// Working with mission files in the real main window on the offscreen platform: opening the same
// mission again in place of the open one (time and peak memory against the first open), and
// redrawing the tiles of one picture file changed on disk, from the moment the change is noticed to
// the repainted map view; "Save mission" after table edits. Run one benchmark per process
// (--benchmark_filter).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <ctime>
#include <map>
#include <memory>

#include "app/app_start.h"
#include "app/main_window.h"
#include "bench_dialogs.h"
#include "bench_support.h"
#include "mapview/map_surface.h"
#include "mission/tile_table.h"
#include "platform/file_lookup.h"

namespace vesk::bench {
namespace {

// CPU time of this thread, as the benchmarks' CPU column counts it.
double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Opens the mission once, then again and again in place of itself: each iteration is one more
// open. first_open_ms, first_open_cpu_ms and first_peak_MB are the first open's; peak_MB is the
// peak of all opens.
void BM_OpenAgain(benchmark::State& state, const MissionSize* size) {
  MissionFolder(*size);
  ResetPeakMemory();
  MapWindow window(*size);
  QElapsedTimer first;
  first.start();
  const double first_cpu_start = ThreadCpuMilliseconds();
  window.Open();
  const double first_ms = static_cast<double>(first.nsecsElapsed()) / 1e6;
  const double first_cpu_ms = ThreadCpuMilliseconds() - first_cpu_start;
  const int64_t first_peak = PeakMemoryBytes();
  for (auto _ : state) window.Open();
  if (window.dialogs.errors) state.SkipWithError("an open failed");
  state.counters["tiles"] = size->tiles;
  state.counters["first_open_ms"] = first_ms;
  state.counters["first_open_cpu_ms"] = first_cpu_ms;
  state.counters["first_peak_MB"] = Megabytes(first_peak);
  state.counters["peak_MB"] = Megabytes(PeakMemoryBytes());
  state.counters["peak_growth_pct"] =
      100.0 * static_cast<double>(PeakMemoryBytes() - first_peak) / static_cast<double>(first_peak);
}

// A picture file used by about 100 tiles is written anew (its colours inverted, then back); the
// timing runs from the editor's look at its files on disk to the map view repainted where the
// first of those tiles lies.
void BM_RedrawChangedPicture(benchmark::State& state, const MissionSize* size) {
  MapWindow window(*size);
  window.Open();
  MainWindow& main_window = *window.windows.main_window;
  const TileTable& table = main_window.Table();
  std::map<std::string, std::vector<int>> tiles_of_file;
  for (int r = 1; r < table.RowCount(); ++r) {
    const std::string file = table.Cell(r, kColFile);
    if (table.Cell(r, kColFormat) == "BMP") tiles_of_file[file].push_back(r - 1);
  }
  auto chosen = tiles_of_file.begin();
  for (auto it = tiles_of_file.begin(); it != tiles_of_file.end(); ++it) {
    if (std::abs(static_cast<int>(it->second.size()) - 100) <
        std::abs(static_cast<int>(chosen->second.size()) - 100)) {
      chosen = it;
    }
  }
  const std::optional<QString> path = FindInFolder(window.dialogs.folder, chosen->first);
  if (!path) {
    state.SkipWithError("no picture file");
    return;
  }
  QImage picture(*path);
  TilePicture* first = window.map->Find(TilePicture::Role::kImage, chosen->second.front());
  if (first) {
    window.map->horizontalScrollBar()->setValue(first->Left());
    window.map->verticalScrollBar()->setValue(first->Top());
  }
  for (auto _ : state) {
    state.PauseTiming();
    picture.invertPixels();
    picture.save(*path, "BMP");
    state.ResumeTiming();
    main_window.CheckFilesOnDiskNow();
    window.map->viewport()->repaint();
  }
  if (window.dialogs.errors) state.SkipWithError("the redraw failed");
  state.counters["tiles_of_picture"] = static_cast<double>(chosen->second.size());
  state.counters["status"] = main_window.StatusText().isEmpty() ? 0 : 1;
}

// "Save mission" after the X cell of every thousandth tile was edited, on a copy of the generated
// mission in the bench data (the generated one stays as it is). rss_before_MB is the resident size
// of the opened window, save_peak_MB the peak of the save itself (read, backup, the new file
// written), peak_with_check_MB the peak until the check that follows the save has listed its
// problems. Each iteration edits the same cells to new values and saves again.
void BM_SaveMission(benchmark::State& state, const MissionSize* size) {
  MissionFolder(*size);
  const QString copy = BenchDataFolder("mission-save") + "mission.vol";
  QFile::remove(copy);
  QFile::remove(copy + ".bak");
  if (!QFile::copy(QString::fromStdString(MissionFile(*size)), copy)) {
    state.SkipWithError("the mission could not be copied");
    return;
  }
  MapWindow window(*size);
  window.dialogs.file = copy;
  MainWindow& main_window = *window.windows.main_window;
  const auto await_check = [&main_window] {
    QEventLoop loop;
    QObject::connect(&main_window, &MainWindow::ProblemsShown, &loop, &QEventLoop::quit);
    loop.exec();
  };
  window.Open();
  await_check();
  main_window.findChild<QCheckBox*>("CheckBox3")->click();  // table editing on
  QAbstractItemModel* model = main_window.findChild<QTableView*>("StringGrid1")->model();
  auto* save = main_window.findChild<QPushButton*>("SaveMission");
  int pass = 0;
  int64_t before = 0;
  int64_t save_peak = 0;
  int64_t check_peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++pass;
    for (int row = 0; row < size->tiles; row += 1000) {
      model->setData(model->index(row, kColX), QString::number(row / 1000 + 7 * pass));
    }
    ResetPeakMemory();
    before = CurrentMemoryBytes();
    state.ResumeTiming();
    save->click();
    state.PauseTiming();
    save_peak = std::max(save_peak, PeakMemoryBytes());
    await_check();
    check_peak = std::max(check_peak, PeakMemoryBytes());
    state.ResumeTiming();
  }
  if (window.dialogs.errors || main_window.HasUnsavedMissionEdits()) {
    state.SkipWithError("the save failed");
  }
  state.counters["rss_before_MB"] = Megabytes(before);
  state.counters["save_peak_MB"] = Megabytes(save_peak);
  state.counters["peak_with_check_MB"] = Megabytes(check_peak);
}

BENCHMARK_CAPTURE(BM_OpenAgain, n10k, &kSize10k)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenAgain, n100k, &kSize100k)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_RedrawChangedPicture, n100k, &kSize100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SaveMission, n100k, &kSize100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SaveMission, n1M, &kSize1M)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) { return vesk::bench::RunWindowBenchmarks(argc, argv); }
