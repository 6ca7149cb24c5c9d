// Editing the map in the real main window on the offscreen platform, "table editing" ticked:
// dragging 1,000 selected tiles over the 100k map with a repaint after every pointer move (median
// and 95th percentile of a move), selecting the whole 1M map with the rubber band and moving it by
// one arrow press, its undo and its redo (each timed once, with its repaint of the whole map and
// without, *_action_ms), and Alt+click through 50 tiles stacked
// at one point (a click with its repaint).

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <fstream>

#include "app/main_window.h"
#include "bench_dialogs.h"
#include "bench_support.h"
#include "mapview/map_surface.h"
#include "mission/tile_selection.h"
#include "widgets/view_zoom.h"

namespace vesk::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void SendMouse(MapSurface* map, QEvent::Type type, QPointF local, Qt::KeyboardModifiers modifiers,
               bool held) {
  QMouseEvent event(type, local, map->viewport()->mapToGlobal(local),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held ? Qt::LeftButton : Qt::NoButton, modifiers);
  QApplication::sendEvent(map->viewport(), &event);
}

void TickTableEditing(MapWindow& window) {
  window.windows.main_window->findChild<QCheckBox*>("CheckBox3")->click();
  window.map->setFocus();
}

// Percentile p (0 to 100) of the times.
double Percentile(std::vector<double> times, double p) {
  std::sort(times.begin(), times.end());
  const size_t at = std::min(times.size() - 1, static_cast<size_t>(p / 100 * times.size()));
  return times[at];
}

void BM_DragSelection(benchmark::State& state, const MissionSize* size) {
  MapWindow window(*size);
  window.Open();
  TickTableEditing(window);
  MapSurface* map = window.map;
  ScrollNearMiddle(map, 0);
  // 1,000 tiles around the middle of the view, the band grown until it touches as many.
  const QPoint middle = map->mapToScene(map->viewport()->rect().center()).toPoint();
  std::vector<int32_t> tiles;
  for (int reach = 64; tiles.size() < 1000; reach *= 2) {
    tiles = map->TilesTouching(QRect(middle - QPoint(reach, reach), QSize(2 * reach, 2 * reach)));
  }
  tiles.resize(1000);
  auto& selection = const_cast<TileSelection&>(window.windows.main_window->Selection());
  selection.Select(tiles);
  // The press on the topmost picture in the view's middle, one of the selected tiles.
  const QPoint view_middle = map->viewport()->rect().center();
  TilePicture* pressed = map->PictureAt(view_middle);
  if (!pressed || !selection.Contains(pressed->Tile())) {
    state.SkipWithError("no selected tile under the middle of the view");
    return;
  }
  SendMouse(map, QEvent::MouseButtonPress, view_middle, {}, true);
  map->viewport()->repaint();
  std::vector<double> times;
  int step = 0;
  for (auto _ : state) {
    // To and fro across 40 pixels, so that the selection stays around the view.
    const int phase = step++ % 80;
    const int dx = phase < 40 ? phase : 80 - phase;
    const auto start = Clock::now();
    SendMouse(map, QEvent::MouseMove, view_middle + QPoint(dx + 12, 3), {}, true);
    map->viewport()->repaint();
    times.push_back(MillisecondsSince(start));
  }
  SendMouse(map, QEvent::MouseButtonRelease, view_middle, {}, false);
  state.counters["median_ms"] = Percentile(times, 50);
  state.counters["p95_ms"] = Percentile(times, 95);
  state.counters["selected"] = static_cast<double>(selection.Count());
  if (window.dialogs.errors) state.SkipWithError("an error box");
}

void BM_SelectAllMoveUndoRedo(benchmark::State& state, const MissionSize* size) {
  MapWindow window(*size);
  window.Open();
  TickTableEditing(window);
  MapSurface* map = window.map;
  map->findChild<ViewZoom*>()->Fit();
  map->viewport()->repaint();
  const auto& selection = window.windows.main_window->Selection();
  auto* undo = window.windows.main_window->findChild<QAction*>("UndoAction");
  auto* redo = window.windows.main_window->findChild<QAction*>("RedoAction");
  for (auto _ : state) {
    const QRect view = map->viewport()->rect();
    auto start = Clock::now();
    SendMouse(map, QEvent::MouseButtonPress, view.topLeft(), Qt::ShiftModifier, true);
    SendMouse(map, QEvent::MouseMove, view.bottomRight(), Qt::ShiftModifier, true);
    SendMouse(map, QEvent::MouseButtonRelease, view.bottomRight(), Qt::ShiftModifier, false);
    state.counters["band_action_ms"] = MillisecondsSince(start);
    map->viewport()->repaint();
    state.counters["band_ms"] = MillisecondsSince(start);
    state.counters["selected"] = static_cast<double>(selection.Count());
    start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(map, &press);
    state.counters["arrow_action_ms"] = MillisecondsSince(start);
    map->viewport()->repaint();
    state.counters["arrow_ms"] = MillisecondsSince(start);
    start = Clock::now();
    undo->trigger();
    state.counters["undo_action_ms"] = MillisecondsSince(start);
    map->viewport()->repaint();
    state.counters["undo_ms"] = MillisecondsSince(start);
    start = Clock::now();
    redo->trigger();
    state.counters["redo_action_ms"] = MillisecondsSince(start);
    map->viewport()->repaint();
    state.counters["redo_ms"] = MillisecondsSince(start);
  }
  state.counters["peak_MB"] = Megabytes(PeakMemoryBytes());
  if (window.dialogs.errors) state.SkipWithError("an error box");
}

// The mission of `size` with 50 tiles stacked at `point`, each in a figure of its own and showing
// the picture of the mission's first tile; written once into the bench data.
QString StackedMission(const MissionSize& size, QPoint point) {
  const QString file = BenchDataFolder("stacked50") +
                       QString::fromLatin1(size.name.data(), size.name.size()) + ".vol";
  if (QFileInfo::exists(file)) return file;
  std::ifstream in(MissionFile(size), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t tile = text.find("TILE ");
  const size_t quote = text.find('"', tile);
  const std::string picture = text.substr(quote, text.find('"', quote + 1) - quote + 1);
  for (int i = 0; i < 50; ++i) {
    text += "POLY \"STACK" + std::to_string(i) + "\",0,0,100000," + std::to_string(i) + ",\r\n";
    text += "TILE " + std::to_string(point.x() - i) + ", " + std::to_string(point.y() - i) +
            ", 64, 64, 0, 0, 0, " + picture + ",\"   \"\r\n";
  }
  std::ofstream(file.toStdString(), std::ios::binary) << text;
  return file;
}

void BM_AltClickStack(benchmark::State& state, const MissionSize* size) {
  const QPoint point(size->map / 2, size->map / 2);
  MapWindow window(*size);
  window.dialogs.file = StackedMission(*size, point);
  window.Open();
  TickTableEditing(window);
  MapSurface* map = window.map;
  map->centerOn(point);
  map->viewport()->repaint();
  const QPoint at = map->mapFromScene(QPointF(point) + QPointF(0.5, 0.5));
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = Clock::now();
    SendMouse(map, QEvent::MouseButtonPress, at, Qt::AltModifier, true);
    SendMouse(map, QEvent::MouseButtonRelease, at, Qt::AltModifier, false);
    map->viewport()->repaint();
    times.push_back(MillisecondsSince(start));
  }
  state.counters["stacked"] = static_cast<double>(map->TilesUnder(point).size());
  state.counters["median_ms"] = Percentile(times, 50);
  state.counters["p95_ms"] = Percentile(times, 95);
  if (window.dialogs.errors) state.SkipWithError("an error box");
}

}  // namespace

BENCHMARK_CAPTURE(BM_DragSelection, n100k, &kSize100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_SelectAllMoveUndoRedo, n1M, &kSize1M)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SelectAllMoveUndoRedo, n100k, &kSize100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AltClickStack, n100k, &kSize100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace vesk::bench

int main(int argc, char** argv) { return vesk::bench::RunWindowBenchmarks(argc, argv); }
