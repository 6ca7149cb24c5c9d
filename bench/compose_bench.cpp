// The map compositing window on large compositions: generating the code of 500 objects whose
// packages hold 200 lines each, opening a project of 500 objects with 256 × 256 package pictures,
// and one drag step over a 6400 × 6400 background (the move and the repaint it causes).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "app/app_start.h"
#include "bench_dialogs.h"
#include "bench_support.h"
#include "compose/code_generation.h"
#include "compose/compose_window.h"
#include "compose/composition.h"
#include "compose/composition_view.h"
#include "formats/bmp_file.h"
#include "platform/atomic_write.h"
#include "platform/file_access.h"

namespace vesk::bench {
namespace {

constexpr int kObjects = 500;
constexpr int kPackageLines = 200;

QString DataFolder() { return BenchDataFolder("compose"); }

// 500 packages, each with its own text (a header, 40 single TILEs, then POLY blocks) and its own
// 256 × 256 picture, and a project that places them over the map. Made once per run.
QString MakeComposition() {
  const QString folder = DataFolder();
  const QString project = folder + QStringLiteral("project.txt");
  if (QFile::exists(project)) return project;
  std::vector<CompositionRow> rows;
  QImage picture(256, 256, QImage::Format_RGB32);
  for (int i = 0; i < kObjects; ++i) {
    picture.fill(qRgb(i % 256, 255 - i % 256, 90));
    const QString name = QStringLiteral("obj%1").arg(i);
    // Built with QString: GCC 12 warns falsely of overlapping copies in std::string's operator+.
    std::string text = QStringLiteral(";%1,%2,5\r\n").arg(i * 10).arg(i * 7).toStdString();
    for (int line = 1; line < kPackageLines; ++line) {
      if (line < 40) {
        text += QStringLiteral("TILE %1, 60, 64, 64, 0, 0, 0, \"A.RLE\",\"   \"\r\n")
                    .arg(line)
                    .toStdString();
      } else if (line % 8 == 0) {
        text +=
            QStringLiteral("POLY \"HOUSE%1_!\",120,80,5,30,0,2 ;x\r\n").arg(i % 7).toStdString();
      } else {
        text += "\tTILE  110, 60, 64, 64, 0, 0, 0, \"B.BMP\",\"X \"\r\n";
      }
    }
    WriteFileAtomic(folder + name + ".txt", text);
    WriteFileAtomic(folder + name + ".bmp", BmpBytes(picture));
    rows.push_back({name,
                    QString::number(i * 13 % 6000),
                    QString::number(i * 29 % 6000),
                    QString::number(i % 50),
                    folder,
                    {}});
  }
  WriteFileAtomic(project, FormatProjectFile(rows));
  WriteFileAtomic(folder + "map.bmp", BmpBytes(QImage(6400, 6400, QImage::Format_RGB32)));
  return project;
}

struct ComposeSession {
  BenchDialogs dialogs;
  Windows windows;
  ComposeWindow* compose = nullptr;

  ComposeSession() {
    windows = MakeBenchWindows(dialogs);
    compose = windows.compose.get();
    compose->resize(1400, 900);
    compose->show();
    QApplication::processEvents();
  }
};

void BM_Generate(benchmark::State& state) {
  const std::vector<CompositionRow> rows =
      ParseProjectFile(ReadFileOrOpenError(MakeComposition())).rows;
  MemoryReading memory;
  size_t lines = 0;
  for (auto _ : state) {
    GeneratedCode code;
    GenerateMissionCode(rows, ReadPackageText, code);
    lines = code.single_tiles.size() + code.poly.size();
    benchmark::DoNotOptimize(code);
  }
  state.counters["objects"] = static_cast<double>(rows.size());
  state.counters["lines"] = static_cast<double>(lines);
  memory.Finish(state, static_cast<int64_t>(rows.size()));
}

void BM_OpenProject(benchmark::State& state) {
  const QString project = MakeComposition();
  MemoryReading memory;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<ComposeSession>();
    session->dialogs.file = project;
    state.ResumeTiming();
    session->compose->OpenProject();
    session->compose->View()->viewport()->repaint();
    state.PauseTiming();
    if (session->dialogs.errors || session->compose->GridRowCount() != kObjects + 2) {
      state.SkipWithError("the project did not open");
    }
    session.reset();
    state.ResumeTiming();
  }
  memory.Finish(state, kObjects);
}

// One step of a drag over the background: the pointer moves, the picture follows, the view
// repaints what changed.
void BM_DragStep(benchmark::State& state) {
  MakeComposition();
  ComposeSession session;
  session.dialogs.file = DataFolder() + "map.bmp";
  session.compose->ChooseBackground();
  session.dialogs.file = DataFolder() + "obj1.txt";
  session.compose->AddObject();
  CompositionView* view = session.compose->View();
  view->horizontalScrollBar()->setValue(3000);
  view->verticalScrollBar()->setValue(3000);
  view->viewport()->repaint();
  QWidget* viewport = view->viewport();
  ObjectPicture* picture = view->Find(1);
  picture->setPos(view->VisibleTopLeft());
  const QPointF start = QPointF(picture->MapTopLeft() - view->VisibleTopLeft()) + QPointF(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  int step = 0;
  for (auto _ : state) {
    const QPointF at = start + QPointF(step % 200, (step / 200) % 200);
    ++step;
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QApplication::processEvents();  // the view paints the changed region
  }
  state.counters["viewport_px"] = viewport->width() * viewport->height();
}

// For scale: a repaint of the whole visible area of the same view.
void BM_WholeViewportRepaint(benchmark::State& state) {
  MakeComposition();
  ComposeSession session;
  session.dialogs.file = DataFolder() + "map.bmp";
  session.compose->ChooseBackground();
  CompositionView* view = session.compose->View();
  view->horizontalScrollBar()->setValue(3000);
  view->verticalScrollBar()->setValue(3000);
  for (auto _ : state) view->viewport()->repaint();
  state.counters["viewport_px"] = view->viewport()->width() * view->viewport()->height();
}

BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeViewportRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) { return vesk::bench::RunWindowBenchmarks(argc, argv); }
