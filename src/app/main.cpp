// VeskVOL: an editor for the game's mission files.

#include <QApplication>

#include "app/app_start.h"
#include "platform/dialogs.h"
#include "platform/large_pages.h"
#include "shared/ui_texts.h"

int main(int argc, char* argv[]) {
  vesk::UseLargeHeapPages(argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(vesk::kApplicationTitle));
  QApplication::setQuitOnLastWindowClosed(false);

  vesk::QtDialogs dialogs;
  vesk::Windows windows = vesk::CreateWindows(vesk::ProgramEnvironment(&dialogs));
  QObject::connect(windows.main_window.get(), &vesk::MainWindow::Closed, &app, &QApplication::quit);
  windows.main_window->show();
  return app.exec();
}
