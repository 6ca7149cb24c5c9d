// The map view of the main window zoomed, on the offscreen platform with the 100k mission open:
// the repaint of the visible part at "fit", 1:12, 1:8, 1:4, 1:3, 1:1 and 4:1 (each repaint scrolled
// elsewhere in the map), the same with the mission's outlines shown ("Geometry"), the overview's
// first drawing and its memory, and the blink at "fit".
//
// One window is opened for all of them (outside the timing); every benchmark sets its zoom first.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <cmath>
#include <memory>

#include "app/app_start.h"
#include "bench_dialogs.h"
#include "bench_support.h"
#include "mapview/map_surface.h"
#include "widgets/view_zoom.h"

namespace vesk::bench {
namespace {

// The 100k mission open in the main window, with the map view's zoom.
struct OpenWindow : MapWindow {
  ViewZoom* zoom = nullptr;

  OpenWindow() : MapWindow(kSize100k) {
    zoom = map->findChild<ViewZoom*>();
    Open();
  }
};

OpenWindow& Window() {
  static std::unique_ptr<OpenWindow> window;
  if (!window) window = std::make_unique<OpenWindow>();
  return *window;
}

void ShowGeometry(OpenWindow& window, bool shown) {
  window.windows.main_window->findChild<QAction*>(QStringLiteral("ShowGeometryAction"))->setChecked(shown);
}

// 0 stands for "fit".
void SetZoom(OpenWindow& window, double scale) {
  if (scale == 0) {
    window.zoom->Fit();
  } else {
    window.zoom->ZoomAt(scale, window.map->viewport()->rect().center());
  }
}

void Report(benchmark::State& state, OpenWindow& window) {
  state.counters["scale"] = window.zoom->Scale();
  state.counters["overview"] = window.map->PaintsFromOverview() ? 1 : 0;
  state.counters["viewport_px"] =
      window.map->viewport()->width() * window.map->viewport()->height();
  if (window.dialogs.errors) state.SkipWithError("the open failed");
}

void BM_PaintAtZoom(benchmark::State& state, double scale) {
  OpenWindow& window = Window();
  ShowGeometry(window, false);
  SetZoom(window, scale);
  window.map->viewport()->repaint();  // a first paint at this zoom may draw the overview
  int step = 0;
  for (auto _ : state) {
    ScrollNearMiddle(window.map, step++);
    window.map->viewport()->repaint();
  }
  Report(state, window);
}

// The same with every POLY's outline drawn over the tiles.
void BM_PaintWithGeometry(benchmark::State& state, double scale) {
  OpenWindow& window = Window();
  ShowGeometry(window, true);
  SetZoom(window, scale);
  window.map->viewport()->repaint();
  int step = 0;
  for (auto _ : state) {
    ScrollNearMiddle(window.map, step++);
    window.map->viewport()->repaint();
  }
  Report(state, window);
  ShowGeometry(window, false);
}

// The overview drawn anew and the first paint from it: what the first zoom out to "fit" (or to
// 1:12, which needs the overview's largest size) costs.
void BM_OverviewFirstPaint(benchmark::State& state, double scale) {
  OpenWindow& window = Window();
  SetZoom(window, scale);
  ResetPeakMemory();
  const int64_t before = CurrentMemoryBytes();
  for (auto _ : state) {
    window.map->Overview().Clear();
    window.map->viewport()->repaint();
  }
  state.counters["overview_MB"] = Megabytes(window.map->Overview().Bytes());
  state.counters["overview_px"] =
      window.map->Overview().Area().IsEmpty()
          ? 0
          : static_cast<double>(window.map->Overview().Scale() *
                                static_cast<double>(window.map->Overview().Area().Width()));
  state.counters["pass_MB"] = Megabytes(PeakMemoryBytes() - before);
  state.counters["peak_MB"] = Megabytes(PeakMemoryBytes());
  Report(state, window);
}

// A click's blink at "fit": the tile hidden, painted, shown, painted; the overview is drawn again
// where the tile lies, both times.
void BM_BlinkAtFit(benchmark::State& state) {
  OpenWindow& window = Window();
  SetZoom(window, 0);
  window.map->viewport()->repaint();
  int tile = 0;
  for (auto _ : state) {
    TilePicture* picture = nullptr;
    while (!picture) picture = window.map->Find(TilePicture::Role::kImage, tile++ % 100000);
    picture->hide();
    window.map->RepaintNow();
    picture->show();
    window.map->RepaintNow();
  }
  Report(state, window);
}

BENCHMARK_CAPTURE(BM_OverviewFirstPaint, fit, 0.0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_OverviewFirstPaint, 1_to_12, 1.0 / 12)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PaintAtZoom, fit, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintAtZoom, 1_to_12, 1.0 / 12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintAtZoom, 1_to_8, 1.0 / 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintAtZoom, 1_to_4, 1.0 / 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintAtZoom, 1_to_3, 1.0 / 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintAtZoom, 1_to_1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintAtZoom, 4_to_1, 4.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlinkAtFit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintWithGeometry, fit, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintWithGeometry, 1_to_12, 1.0 / 12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintWithGeometry, 1_to_4, 1.0 / 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintWithGeometry, 1_to_1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintWithGeometry, 4_to_1, 4.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) { return vesk::bench::RunWindowBenchmarks(argc, argv); }
