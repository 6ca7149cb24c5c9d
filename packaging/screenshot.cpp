// Takes the screenshot that the AppStream metainfo shows: the editor's windows made as the program
// makes them, the example mission opened as `veskvol --game GAME MISSION` opens it, and the main
// window saved as a PNG once the map is drawn. Run it with the offscreen platform
// (scripts/make_screenshot.sh).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "app/app_start.h"
#include "app/command_line.h"
#include "shared/ui_texts.h"
#include "widgets/dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(vesk::kApplicationTitle));
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() != 4) {
    std::fputs("usage: veskvol_screenshot GAME MISSION OUT.png\n", stderr);
    return 2;
  }
  // Settings of its own, so that the picture shows the program as a new user first sees it.
  QTemporaryDir settings;
  vesk::QtDialogs dialogs;
  vesk::AppEnvironment environment;
  environment.dialogs = &dialogs;
  environment.program_folder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + '/';
  environment.settings_folder = settings.path() + '/';
  vesk::Windows windows = vesk::CreateWindows(environment);
  windows.main_window->show();

  vesk::StartRequest request;
  request.game_folder = arguments[1];
  request.mission = arguments[2];
  windows.main_window->OpenAtStart(request);
  // The pictures are read and drawn in the background: give them a moment.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 50);

  if (!windows.main_window->grab().save(arguments[3], "PNG")) {
    std::fprintf(stderr, "veskvol_screenshot: cannot write %s\n", qPrintable(arguments[3]));
    return 1;
  }
  windows.main_window->close();
  return 0;
}
