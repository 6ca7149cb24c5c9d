#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <cstdio>

#include "app/app_start.h"
#include "bench_support.h"
#include "mapview/map_surface.h"
#include "platform/large_pages.h"
#include "widgets/dialogs.h"

namespace vesk::bench {

// Dialogs for benchmarks that drive a window: the folder browser and the open dialogs answer with
// the given folder and file, every other dialog is cancelled, and error boxes are counted and
// printed.
class BenchDialogs : public Dialogs {
 public:
  QString folder;
  QString file;
  // Where set, the picture save dialog answers with this file, its option (the outlines over the
  // snapshot) cleared.
  QString picture;
  // False: plain messages (the snapshot's "Finished.") are kept in `last_message`, not counted as
  // errors.
  bool messages_are_errors = true;
  QString last_message;
  int errors = 0;
  std::optional<QString> BrowseFolder(QWidget*, const QString&, const QString&) override {
    return folder;
  }
  std::optional<QString> OpenFile(QWidget*, const FileRequest&) override { return file; }
  std::optional<QString> SaveFile(QWidget*, const FileRequest&) override { return {}; }
  std::optional<QString> OpenPicture(QWidget*, const FileRequest&) override { return file; }
  std::optional<QString> SavePicture(QWidget*, const FileRequest& request) override {
    if (picture.isEmpty()) return {};
    if (request.option) *request.option = false;
    return picture;
  }
  std::optional<QColor> PickColor(QWidget*, const QColor&) override { return {}; }
  void Message(QWidget*, const QString& text) override {
    last_message = text;
    if (!messages_are_errors) return;
    ++errors;
    fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  void ErrorBox(QWidget*, const QString& text) override {
    ++errors;
    fprintf(stderr, "error box: %s\n", qPrintable(text));
  }
  int Choose(QWidget*, const QString& text, const QStringList&) override {
    ++errors;
    fprintf(stderr, "question: %s\n", qPrintable(text));
    return -1;
  }
  SaveChoice AskToSave(QWidget*, const QString&) override { return SaveChoice::kDiscard; }
};

// The program's three windows, none shown, answering with `dialogs` and keeping their settings in
// the temporary folder; the renderer library is looked for first in the build folder.
inline Windows MakeBenchWindows(Dialogs& dialogs) {
  AppEnvironment environment;
  environment.dialogs = &dialogs;
  environment.program_folder = QStringLiteral(VESK_RENDERER_FOLDER "/");
  environment.settings_folder = QDir::tempPath() + "/veskvol-bench-";
  return CreateWindows(environment);
}

// The program's windows with the main window shown, answering the open dialogs with a generated
// mission of `size`; Open() presses "Open" and paints the map view.
struct MapWindow {
  BenchDialogs dialogs;
  Windows windows;
  MapSurface* map = nullptr;

  explicit MapWindow(const MissionSize& size) {
    dialogs.folder = QString::fromStdString(MissionFolder(size)) + "/game";
    dialogs.file = QString::fromStdString(MissionFile(size));
    windows = MakeBenchWindows(dialogs);
    windows.main_window->show();
    QApplication::processEvents();
    map = windows.main_window->findChild<MapSurface*>("ScrollBox1");
  }
  void Open() {
    windows.main_window->findChild<QPushButton*>("Button1")->click();
    map->viewport()->repaint();
  }
};

// Scrolls a view to the `step`-th of 35 places around the middle of what it shows, where the
// generated maps are densest: a benchmark that repaints at each step paints a new place each time.
inline void ScrollNearMiddle(QAbstractScrollArea* view, int step) {
  QScrollBar* h = view->horizontalScrollBar();
  QScrollBar* v = view->verticalScrollBar();
  h->setValue(h->maximum() / 2 + (step % 7) * 37);
  v->setValue(v->maximum() / 2 + (step % 5) * 53);
}

// The main() body of a benchmark that drives the real windows: they run on the offscreen platform.
// Like the editor, they keep the heap on large pages.
inline int RunWindowBenchmarks(int argc, char** argv) {
  StartLargeHeapPages();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RunBenchmarks(argc, argv);
}

}  // namespace vesk::bench
