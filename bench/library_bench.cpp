// The package library on a folder of 2,000 generated packages (100 in each of 20 subfolders, each
// with its own picture of its own size): listing them with placeholders, filling in every picture
// off the window's thread, the memory that takes, one scroll step of the panel's list painted, and
// a package changed on disk redrawn.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <memory>

#include "bench_dialogs.h"
#include "bench_support.h"
#include "library/package_library_panel.h"
#include "library/package_list_model.h"
#include "platform/atomic_write.h"

namespace vesk::bench {
namespace {

constexpr int kFolders = 20;
constexpr int kPackagesPerFolder = 100;
constexpr int kPackages = kFolders * kPackagesPerFolder;

// Package i's picture: a white fill (its key colour) around shapes in colours of its own, of a
// size between 64 × 48 and 400 × 300.
QImage PackagePicture(int i, QRgb tint = 0) {
  const int width = 64 + (i * 37) % 337;
  const int height = 48 + (i * 53) % 253;
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  const QColor colour = tint ? QColor(tint) : QColor::fromHsv((i * 29) % 360, 200, 180);
  painter.fillRect(width / 8, height / 6, width * 3 / 4, height * 2 / 3, colour);
  painter.setBrush(colour.darker(150));
  painter.drawEllipse(QPoint(width / 2, height / 2), width / 5, height / 5);
  return picture;
}

std::string PackageText(int i) {
  std::string text = QStringLiteral(";%1,%2,0\r\n").arg(i * 10).arg(i * 7).toStdString();
  for (int t = 0; t < 10 + i % 30; ++t) {
    text += "TILE 10, 20, 64, 64, 0, 0, 0, \"A.BMP\",\"   \"\r\n";
  }
  for (int f = 0; f < 1 + i % 5; ++f) text += "POLY \"HOUSE!\",100,200,5,30,0,2 ;x\r\n";
  return text;
}

QString PackageBase(const QString& folder, int i) {
  return folder + QStringLiteral("group%1/package%2").arg(i / kPackagesPerFolder).arg(i);
}

// The 2,000 packages, made once per build folder.
QString PackageFolder() {
  const QString folder = BenchDataFolder("library");
  const QString done = folder + QStringLiteral("made");
  if (QFile::exists(done)) return folder;
  for (int i = 0; i < kPackages; ++i) {
    const QString base = PackageBase(folder, i);
    QDir().mkpath(base + QStringLiteral("_WAD"));
    WriteFileAtomic(base + QStringLiteral(".txt"), PackageText(i));
    WriteFileAtomic(base + QStringLiteral(".bmp"), BmpBytes(PackagePicture(i)));
  }
  WriteFileAtomic(done, "");
  return folder;
}

bool RunUntil(const std::function<bool()>& done, int milliseconds = 20000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 1);
  return done();
}

// The compositing window's panel as the user sees it: 300 × 800, over its own model.
struct Library {
  BenchDialogs dialogs;
  PackageListModel model;
  PackageLibraryPanel panel{dialogs};
  Library() {
    panel.SetModel(&model);
    panel.resize(300, 800);
    panel.show();
    QApplication::processEvents();
  }
};

// Listing (the scan, every package shown with its placeholder) and all pictures filled in; the
// iteration's time is the whole, the counters its two parts and the memory of 2,000 packages.
void BM_ListAndFillIn(benchmark::State& state) {
  const QString folder = PackageFolder();
  for (auto _ : state) {
    MemoryReading memory;
    const int64_t before = CurrentMemoryBytes();
    auto library = std::make_unique<Library>();
    QElapsedTimer timer;
    timer.start();
    library->model.SetFolder(folder);
    bool listed = false;
    double listed_ms = 0;
    QObject::connect(&library->model, &PackageListModel::Scanned, [&] {
      listed = true;
      listed_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      // The placeholders painted: what the user sees at this moment.
      library->panel.List()->viewport()->repaint();
      listed_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    });
    if (!RunUntil([&] { return listed && !library->model.IsBusy(); })) state.SkipWithError("slow");
    const double all_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    state.SetIterationTime(all_ms / 1000);
    if (library->model.rowCount() != kPackages) state.SkipWithError("not all listed");
    int64_t thumbnail_bytes = 0;
    int largest_side = 0;
    for (int row = 0; row < library->model.rowCount(); ++row) {
      const QImage thumbnail =
          library->model.index(row).data(PackageListModel::kThumbnailRole).value<QImage>();
      thumbnail_bytes += thumbnail.sizeInBytes();
      largest_side = std::max({largest_side, thumbnail.width(), thumbnail.height()});
    }
    state.counters["listed_ms"] = listed_ms;
    state.counters["all_pictures_ms"] = all_ms;
    state.counters["thumbnails_MB"] = Megabytes(thumbnail_bytes);
    state.counters["largest_side_px"] = largest_side;
    state.counters["rss_growth_MB"] = Megabytes(CurrentMemoryBytes() - before);
    memory.Finish(state, kPackages);
  }
}

// One scroll step (a wheel notch: three entries) of the full list, painted at once; the counter
// holds the slowest step.
void BM_ScrollStep(benchmark::State& state) {
  Library library;
  library.model.SetFolder(PackageFolder());
  RunUntil([&] { return library.model.rowCount() == kPackages && !library.model.IsBusy(); });
  QListView* list = library.panel.List();
  QScrollBar* bar = list->verticalScrollBar();
  const int step = 3 * list->sizeHintForRow(0);
  double slowest_ms = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
    list->viewport()->repaint();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    slowest_ms = std::max(slowest_ms, ms);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["slowest_step_ms"] = slowest_ms;
}

// A package's picture written anew on disk until its new thumbnail is in the list.
void BM_ChangedPackageRedrawn(benchmark::State& state) {
  Library library;
  const QString folder = PackageFolder();
  library.model.SetFolder(folder);
  RunUntil([&] { return library.model.rowCount() == kPackages && !library.model.IsBusy(); });
  const int i = 1234;
  const QString picture = PackageBase(folder, i) + QStringLiteral(".bmp");
  const int row =
      library.model.RowOf(QDir::cleanPath(PackageBase(folder, i) + QStringLiteral(".txt")));
  if (row < 0) state.SkipWithError("no such package");
  int round = 0;
  for (auto _ : state) {
    const QRgb tint = (++round % 2) ? qRgb(0, 0, 250) : qRgb(250, 0, 0);
    bool redrawn = false;
    const auto connection = QObject::connect(&library.model, &PackageListModel::dataChanged,
                                             [&](const QModelIndex& top) {
                                               if (top.row() == row) redrawn = true;
                                             });
    QElapsedTimer timer;
    timer.start();
    WriteFileAtomic(picture, BmpBytes(PackagePicture(i, tint)));
    if (!RunUntil([&] { return redrawn; }, 5000)) state.SkipWithError("not redrawn");
    library.panel.List()->viewport()->repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    QObject::disconnect(connection);
  }
  // The package as it was made.
  WriteFileAtomic(picture, BmpBytes(PackagePicture(i)));
}

BENCHMARK(BM_ListAndFillIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
BENCHMARK(BM_ChangedPackageRedrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) { return vesk::bench::RunWindowBenchmarks(argc, argv); }
