// Takes the user guide's picture of editing the map: the example mission opened as the screenshot
// of the metainfo opens it, "table editing" ticked, the figure of the house selected with Edit ->
// Select figure and moved 40 pixels right by dragging it, the main window saved as a PNG. Run it
// with the offscreen platform (scripts/make_editing_screenshot.sh).

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#include "app/app_start.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "mapview/map_surface.h"
#include "mission/tile_selection.h"
#include "shared/ui_texts.h"
#include "widgets/dialogs.h"

namespace {

void Wait(int milliseconds) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void Send(QWidget* viewport, QEvent::Type type, QPointF at, bool held) {
  QMouseEvent event(type, at, viewport->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(vesk::kApplicationTitle));
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() != 4) {
    std::fputs("usage: veskvol_editing_screenshot GAME MISSION OUT.png\n", stderr);
    return 2;
  }
  QTemporaryDir settings;
  vesk::QtDialogs dialogs;
  vesk::AppEnvironment environment;
  environment.dialogs = &dialogs;
  environment.program_folder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + '/';
  environment.settings_folder = settings.path() + '/';
  vesk::Windows windows = vesk::CreateWindows(environment);
  vesk::MainWindow* window = windows.main_window.get();
  window->show();
  vesk::StartRequest request;
  request.game_folder = arguments[1];
  request.mission = arguments[2];
  window->OpenAtStart(request);
  Wait(1500);

  window->findChild<QCheckBox*>("CheckBox3")->click();
  auto* grid = window->findChild<QTableView*>("StringGrid1");
  auto* map = window->findChild<vesk::MapSurface*>("ScrollBox1");
  int house = -1;
  for (int row = 0; row < grid->model()->rowCount(); ++row) {
    if (grid->model()->index(row, vesk::kColFile).data().toString() == "HOUSE.RLE") house = row;
  }
  if (house < 0) {
    std::fputs("veskvol_editing_screenshot: the example has no house\n", stderr);
    return 1;
  }
  grid->selectionModel()->setCurrentIndex(grid->model()->index(house, 0),
                                          QItemSelectionModel::NoUpdate);
  window->findChild<QAction*>("SelectFigureAction")->trigger();
  // The house's picture dragged 40 pixels right.
  vesk::TilePicture* picture = map->Find(vesk::TilePicture::Role::kImage, house);
  map->ensureVisible(picture->Left(), picture->Top(), picture->Width(), picture->Height());
  const QPointF at = map->mapFromScene(
      QPointF(picture->Left() + picture->Width() / 2.0, picture->Top() + picture->Height() / 2.0));
  Send(map->viewport(), QEvent::MouseButtonPress, at, true);
  for (int step = 1; step <= 4; ++step) {
    Send(map->viewport(), QEvent::MouseMove, at + QPointF(10 * step, 0), true);
  }
  Send(map->viewport(), QEvent::MouseButtonRelease, at + QPointF(40, 0), false);
  Wait(500);

  if (!window->grab().save(arguments[3], "PNG")) {
    std::fprintf(stderr, "veskvol_editing_screenshot: cannot write %s\n", qPrintable(arguments[3]));
    return 1;
  }
  // Not closed: the moved house is an unsaved edit, and closing would ask about it.
  return 0;
}
