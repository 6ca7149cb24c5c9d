// The object creation window at its largest: one step of dragging a handle of a figure with 255
// corner points (the read-back of every corner, the point grid, the repaint of the surface with the
// outline overlay shown), and writing the code of 200 figures with 10 pictures each, in the window
// and in core alone.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/app_start.h"
#include "bench_dialogs.h"
#include "bench_support.h"
#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/object_code.h"
#include "create/spin_edit.h"

namespace vesk::bench {
namespace {

constexpr int kFigures = 200;
constexpr int kPicturesPerFigure = 10;

QString DataFolder() { return BenchDataFolder("creation"); }

// A picture file of this size, made once.
QString PictureFile(const QString& name, QSize size) {
  const QString path = DataFolder() + name;
  if (!QFile::exists(path)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    for (int y = 0; y < size.height(); y += 7) {
      for (int x = y % 5; x < size.width(); x += 3)
        picture.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    }
    picture.save(path, "BMP");
  }
  return path;
}

// The program's windows with the creation window shown over a 1600 × 1200 sketch.
struct CreationSession {
  BenchDialogs dialogs;
  Windows windows;
  CreationWindow* creation = nullptr;

  CreationSession() {
    windows = MakeBenchWindows(dialogs);
    windows.main_window->show();
    creation = windows.creation.get();
    creation->show();
    dialogs.file = PictureFile(QStringLiteral("sketch.bmp"), QSize(1600, 1200));
    creation->LoadSketch();
    creation->findChild<QAbstractButton*>("CheckBox1")->click();
    QApplication::processEvents();
  }
  template <typename T>
  T* Control(const char* name) {
    return creation->findChild<T*>(QString::fromLatin1(name));
  }
  QWidget* Viewport() { return creation->Surface()->viewport(); }
  void Mouse(QEvent::Type type, QPointF surface_point) {
    const QPointF local = surface_point - QPointF(creation->Surface()->ScrollOffset());
    QMouseEvent event(type, local, Viewport()->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &event);
  }
};

// One drag step of a handle of a 255-corner prism whose outline is shown: the handle follows the
// pointer, the figure is read back (every corner for the base handle, one for a corner) and the
// surface is repainted.
void DragStep(benchmark::State& state, int handle) {
  CreationSession session;
  session.Control<QLineEdit>("Edit1")->setText(QStringLiteral("BIG"));
  session.creation->AddOrdinaryFigure();
  session.Control<SpinEdit>("SpinEdit3")->setValue(255);
  session.Control<QRadioButton>("RadioButton3")->click();
  session.creation->RedrawOutlines();
  SurfaceItem* item = session.creation->Surface()->Find(HandleName(0, handle));
  const QPointF start = QPointF(item->TopLeft()) + QPointF(4, 4);
  session.Mouse(QEvent::MouseButtonPress, start);
  int step = 0;
  for (auto _ : state) {
    session.Mouse(QEvent::MouseMove, start + QPointF(step % 300, (step / 300) % 300));
    ++step;
    session.Viewport()->repaint();
  }
  session.Mouse(QEvent::MouseButtonRelease, start);
  if (session.dialogs.errors) state.SkipWithError("the drag failed");
  state.counters["corners"] = 255;
}

void BM_DragBaseHandle(benchmark::State& state) { DragStep(state, 0); }
void BM_DragCornerHandle(benchmark::State& state) { DragStep(state, 128); }

// 200 prisms with 10 pictures each, spread over the sketch.
void BuildObject(CreationSession& session) {
  session.dialogs.file = PictureFile(QStringLiteral("ROOF.BMP"), QSize(64, 48));
  for (int f = 0; f < kFigures; ++f) {
    session.creation->AddOrdinaryFigure();
    for (int k = 0; k < kPicturesPerFigure; ++k) session.creation->AddPicture();
  }
}

void BM_WriteInWindow(benchmark::State& state) {
  CreationSession session;
  BuildObject(session);
  auto* write = session.Control<QPushButton>("Button7");
  auto* memo = session.Control<QPlainTextEdit>("Memo1");
  MemoryReading memory;
  for (auto _ : state) {
    write->click();
  }
  // Every line ends in a line break, so the box shows an empty block after the last one.
  const int lines = memo->blockCount() - (memo->document()->lastBlock().text().isEmpty() ? 1 : 0);
  if (session.dialogs.errors || lines != 1 + kFigures * (6 + kPicturesPerFigure)) {
    state.SkipWithError("the code was not written");
  }
  state.counters["lines"] = lines;
  memory.Finish(state, kFigures);
}

void BM_WriteCore(benchmark::State& state) {
  CreationSession session;
  BuildObject(session);
  const CreationModel& model = session.creation->Model();
  ObjectCodeInput input;
  input.figures = &model.Figures();
  input.sketch_loaded = true;
  input.sketch = model.SketchPlace();
  input.reference_handle = model.ReferenceHandle();
  input.scale_text = std::to_string(2);  // the scale divides every measure
  input.item_rect = [&model](const QString& name) { return model.ItemRect(name); };
  size_t lines = 0;
  for (auto _ : state) {
    const auto result = WriteObjectCode(input);
    lines = std::get<std::vector<std::string>>(result).size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_DragBaseHandle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragCornerHandle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteInWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) { return vesk::bench::RunWindowBenchmarks(argc, argv); }
