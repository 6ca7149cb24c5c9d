// The open action as the user sees it, in the real main window on the offscreen platform: reading,
// indexing, the table, the picture load, the stacking and the first paint of the map; then the
// paint of one viewport of a scrolled map, and the refresh, each on 10k and 100k tiles; the open
// also on a million tiles (a mission generated the first time it is run). Run one
// benchmark per process (--benchmark_filter) for peaks free of the others' leftovers.
//
// Each open needs a fresh window (one mission per run), made outside the timing.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <memory>

#include "app/app_start.h"
#include "bench_dialogs.h"
#include "bench_support.h"
#include "mapview/map_surface.h"
#include "widgets/dialogs.h"

namespace vesk::bench {
namespace {

void Report(benchmark::State& state, const MissionSize& size, int64_t before) {
  state.counters["tiles"] = size.tiles;
  state.counters["peak_MB"] = Megabytes(PeakMemoryBytes());
  state.counters["pass_MB"] = Megabytes(PeakMemoryBytes() - before);
}

void BM_OpenAndFirstPaint(benchmark::State& state, const MissionSize* size) {
  MissionFolder(*size);
  ResetPeakMemory();
  const int64_t before = CurrentMemoryBytes();
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<MapWindow>(*size);
    state.ResumeTiming();
    window->Open();
    state.PauseTiming();
    if (window->dialogs.errors) state.SkipWithError("the open failed");
    Report(state, *size, before);
    window.reset();
    state.ResumeTiming();
  }
}

void BM_PaintViewport(benchmark::State& state, const MissionSize* size) {
  MapWindow window(*size);
  window.Open();
  int step = 0;
  for (auto _ : state) {
    ScrollNearMiddle(window.map, step++);
    window.map->viewport()->repaint();
  }
  state.counters["viewport_px"] =
      window.map->viewport()->width() * window.map->viewport()->height();
}

// The refresh of an opened map. open_peak_MB is the peak of the open before it; peak_MB the peak
// of open and refreshes together, which a refresh should not raise.
void BM_Refresh(benchmark::State& state, const MissionSize* size) {
  ResetPeakMemory();
  MapWindow window(*size);
  window.Open();
  const int64_t open_peak = PeakMemoryBytes();
  auto* refresh = window.windows.main_window->findChild<QPushButton*>("Button4");
  for (auto _ : state) {
    refresh->click();
    window.map->viewport()->repaint();
  }
  if (window.dialogs.errors) state.SkipWithError("the refresh failed");
  state.counters["open_peak_MB"] = Megabytes(open_peak);
  state.counters["peak_MB"] = Megabytes(PeakMemoryBytes());
}

// "Prt Scr" on an opened map, as the user presses it: the renderer library, loaded from the build
// folder, draws the whole map into a BMP in the bench data (removed after each pass), which then
// becomes the compositing window's background. rss_before_MB is the resident size of the opened
// editor (its allocator's free memory given back first), peak_MB the peak during the snapshot and
// rss_after_MB the resident size once it is done, as the process stands then, nothing trimmed;
// after_per_before is their ratio. Each pass is a snapshot in the same window.
void BM_SnapshotMemory(benchmark::State& state, const MissionSize* size) {
  MapWindow window(*size);
  BenchDialogs& dialogs = window.dialogs;
  dialogs.picture = BenchDataFolder("window-snapshot") + "map.bmp";
  dialogs.messages_are_errors = false;
  window.Open();
  auto* snapshot = window.windows.main_window->findChild<QPushButton*>("Button7");
  int64_t before = 0;
  int64_t peak = 0;
  int64_t after = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QApplication::processEvents();
    ResetPeakMemory();
    before = CurrentMemoryBytes();
    state.ResumeTiming();
    snapshot->click();
    QApplication::processEvents();
    state.PauseTiming();
    peak = PeakMemoryBytes();
    after = CurrentMemoryBytes();
    if (dialogs.errors || !QFile::exists(dialogs.picture)) {
      state.SkipWithError("the snapshot failed");
    }
    QFile::remove(dialogs.picture);
    state.ResumeTiming();
  }
  state.counters["rss_before_MB"] = Megabytes(before);
  state.counters["peak_MB"] = Megabytes(peak);
  state.counters["rss_after_MB"] = Megabytes(after);
  state.counters["after_per_before"] = static_cast<double>(after) / static_cast<double>(before);
}

BENCHMARK_CAPTURE(BM_OpenAndFirstPaint, n10k, &kSize10k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenAndFirstPaint, n100k, &kSize100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_OpenAndFirstPaint, n1M, &kSize1M)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PaintViewport, n10k, &kSize10k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintViewport, n100k, &kSize100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Refresh, n10k, &kSize10k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Refresh, n100k, &kSize100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SnapshotMemory, n100k, &kSize100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) { return vesk::bench::RunWindowBenchmarks(argc, argv); }
