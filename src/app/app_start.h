#pragma once

#include <QRect>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "compose/compose_window.h"
#include "create/creation_window.h"
#include "recovery/recovery_keeper.h"
#include "shared/settings.h"

namespace vesk {

// The program's three windows, made in their order: the main window first, then the map
// compositing window, then the object creation window. Only the main window is shown.
struct Windows {
  // The settings slots, shared by the three windows: read and written by the main window, used by
  // every file dialog. Declared first so that it outlives the windows.
  std::unique_ptr<Settings> settings;
  std::unique_ptr<MainWindow> main_window;
  std::unique_ptr<ComposeWindow> compose;
  std::unique_ptr<CreationWindow> creation;
  // Keeps the three windows' unsaved work in the recovery journal; made by KeepRecoveryJournal.
  std::unique_ptr<RecoveryKeeper> recovery;
};

Windows CreateWindows(const AppEnvironment& environment);

// Starts the recovery journal of the windows' documents, under `root` (by default the per-user
// folder): it is written while they hold unsaved work, goes at a normal close, and offers at
// OfferLeftJournals what editors gone before left.
void KeepRecoveryJournal(Windows& windows, Dialogs& dialogs,
                         const QString& root = DefaultRecoveryRoot());

// Gives the three windows, before they are first shown, the places and sizes they were left with
// at the last close (the main window its table and Problems panel's division too), or else their
// designed sizes, where `available` (by default the screen's available area) holds them, and sizes
// that fit it otherwise.
void FitWindowsToScreen(const Windows& windows, std::optional<QRect> available = std::nullopt);

// The environment of the running program: the Qt dialogs, the executable's folder, and the folder
// for the settings file (the executable's, or the per-user one when that cannot be written).
AppEnvironment ProgramEnvironment(Dialogs* dialogs);

}  // namespace vesk
