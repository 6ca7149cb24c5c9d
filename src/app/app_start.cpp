/*
 * Builds the editor's set of windows around one shared Settings object and ties their documents to
 * crash recovery. CreateWindows comes first, since the other steps work on the windows it returns;
 * KeepRecoveryJournal then hands the documents to a keeper stored beside them, and
 * FitWindowsToScreen places the windows before they are shown. ProgramEnvironment supplies the
 * dialogs and folders that CreateWindows passes on.
 */
#include "app/app_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QStatusBar>

#include "shared/settings.h"
#include "shared/view_preferences.h"
#include "widgets/window_fit.h"

namespace vesk {

Windows CreateWindows(const AppEnvironment& environment) {
  Windows windows;
  windows.settings = std::make_unique<Settings>();
  windows.main_window = std::make_unique<MainWindow>(environment, *windows.settings);
  windows.compose = std::make_unique<ComposeWindow>(*environment.dialogs, *windows.settings);
  windows.creation = std::make_unique<CreationWindow>(*environment.dialogs, *windows.settings);
  // The main window is made before the other two, so it gets their plain pointers afterwards;
  // `windows` keeps the ownership.
  windows.main_window->SetOtherWindows(windows.compose.get(), windows.creation.get());
  return windows;
}

void KeepRecoveryJournal(Windows& windows, Dialogs& dialogs, const QString& root) {
  MainWindow* main = windows.main_window.get();
  RecoveryHost host;
  host.window = main;
  host.dialogs = &dialogs;
  host.mission = &main->Mission();
  host.composition = windows.compose ? &windows.compose->Composition() : nullptr;
  host.figures = windows.creation ? &windows.creation->Model() : nullptr;
  // Asked at each call, so a game folder or language changed later is followed.
  host.game_folder = [main] { return main->CurrentSettings().Folder(kGameFolder); };
  host.language = [main] {
    return main->Messages() == MessagesFor(Language::kEnglish) ? Language::kEnglish
                                                               : Language::kRussian;
  };
  host.open_mission = [main](const QString& path, const QString& game_folder) {
    main->OpenMissionFile(path, game_folder);
  };
  host.refresh_map = [main] { main->RefreshMap(); };
  host.show_status = [main](const QString& text) {
    if (auto* bar = main->findChild<QStatusBar*>()) bar->showMessage(text);
  };
  // The host holds plain pointers into the windows. `recovery` is the last member of Windows, so
  // it is destroyed before them.
  windows.recovery = std::make_unique<RecoveryKeeper>(std::move(host), root);
  // Closed is emitted only once a close is accepted, so a close the user cancels leaves the
  // journal running.
  QObject::connect(main, &MainWindow::Closed, windows.recovery.get(), &RecoveryKeeper::EndNormally);
}

void FitWindowsToScreen(const Windows& windows, std::optional<QRect> available) {
  for (QWidget* window : {static_cast<QWidget*>(windows.main_window.get()),
                          static_cast<QWidget*>(windows.compose.get()),
                          static_cast<QWidget*>(windows.creation.get())}) {
    if (!window) continue;
    // Where the user left it, else its designed size; fitted to the screen either way.
    const QByteArray place = WindowStatePreference(window->objectName(), kPlacePart);
    if (!RestoreWindowPlace(window, place, available)) FitToScreen(window, available);
  }
  // Done once the window has its size, as a later resize would divide the splitter anew.
  if (windows.main_window) windows.main_window->RestorePanelSizes();
}

AppEnvironment ProgramEnvironment(Dialogs* dialogs) {
  AppEnvironment environment;
  environment.dialogs = dialogs;
  environment.program_folder =
      QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).absolutePath()) +
      QDir::separator();
  environment.settings_folder = SettingsFolderFor(environment.program_folder);
  return environment;
}

}  // namespace vesk
