// VeskVOL: an editor for the game's mission files.

#include <QApplication>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "app/app_start.h"
#include "app/command_line.h"
#include "platform/large_pages.h"
#include "shared/ui_texts.h"
#include "veskvol_build.h"
#include "widgets/dialogs.h"
#include "widgets/menu_items.h"

namespace {

void NameApplication() {
  QCoreApplication::setApplicationName(QString::fromLatin1(vesk::kApplicationTitle));
  QCoreApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
}

// Prints what the command line answered and gives the exit code.
int Answer(const vesk::CommandLine& command_line) {
  const QByteArray text = command_line.output.toLocal8Bit();
  std::FILE* stream = *command_line.exit_code == 0 ? stdout : stderr;
  std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stream);
  std::fflush(stream);
  return *command_line.exit_code;
}

}  // namespace

int main(int argc, char* argv[]) {
  vesk::StartLargeHeapPages();
#ifdef SIGPIPE
  // A FIFO the user saves into is written in place; its reader going away must fail that save
  // ("Broken pipe"), not end the editor and every unsaved edit with it.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // Help and the version are answered without a display: over a plain shell there is none.
  if (vesk::AsksHelpOrVersion(argc, argv)) {
    QCoreApplication core(argc, argv);
    NameApplication();
    const vesk::CommandLine command_line = vesk::ParseCommandLine(QCoreApplication::arguments());
    if (command_line.exit_code) return Answer(command_line);
  }
  QApplication app(argc, argv);
  NameApplication();
  // Dialogs and message boxes carry the program's icon as its windows do.
  QApplication::setWindowIcon(vesk::ProgramIcon());
  QApplication::setQuitOnLastWindowClosed(false);
  // The windowing system's own options (-platform, -style) are gone from the arguments by now.
  const vesk::CommandLine command_line = vesk::ParseCommandLine(QApplication::arguments());
  if (command_line.exit_code) return Answer(command_line);

  vesk::QtDialogs dialogs;
  vesk::Windows windows = vesk::CreateWindows(vesk::ProgramEnvironment(&dialogs));
  QObject::connect(windows.main_window.get(), &vesk::MainWindow::Closed, &app, &QApplication::quit);
  vesk::KeepRecoveryJournal(windows, dialogs);
  vesk::FitWindowsToScreen(windows);
  windows.main_window->show();
  // What an editor that died left unsaved is offered before anything else opens.
  windows.recovery->OfferLeftJournals();
  if (!command_line.request.mission.isEmpty()) {
    windows.main_window->OpenAtStart(command_line.request);
  }
  return app.exec();
}
