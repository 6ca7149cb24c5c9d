#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <memory>

#include "app/app_start.h"
#include "gui/scripted_dialogs.h"
#include "test_support.h"

namespace vesk::test {

// The three windows made as the program makes them, with a scripted dialog layer and a settings
// folder of the test's own.
class WindowsTest : public ::testing::Test {
 protected:
  using Kind = ScriptedDialogs::Kind;

  // Makes the windows; call after writing any settings file. `dialogs` stands in for the scripted
  // dialogs when given.
  void Start(Dialogs* dialogs = nullptr) {
    AppEnvironment environment;
    environment.dialogs = dialogs ? dialogs : &dialogs_;
    environment.program_folder = folder_.Path() + '/';
    environment.settings_folder = folder_.Path() + '/';
    windows_ = CreateWindows(environment);
    main_window()->show();
    QApplication::processEvents();
  }

  void TearDown() override {
    if (windows_.main_window && windows_.main_window->isVisible()) windows_.main_window->close();
  }

  MainWindow* main_window() { return windows_.main_window.get(); }
  ComposeWindow* compose() { return windows_.compose.get(); }
  CreationWindow* creation() { return windows_.creation.get(); }

  template <typename T>
  T* Find(const char* name) {
    T* found = main_window()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // A window's title as shown: "*" where its modified marker stands while it is marked modified.
  static QString ShownTitle(const QWidget* window) {
    QString title = window->windowTitle();
    return title.replace(QStringLiteral("[*]"), window->isWindowModified() ? "*" : "");
  }

  // A cell of the tile table as the user sees it (row 1 = first tile).
  QString Cell(int row, int column) {
    auto* grid = Find<QTableView>("StringGrid1");
    return grid->model()->index(row - 1, column).data().toString();
  }
  int GridRowCount() { return Find<QTableView>("StringGrid1")->model()->rowCount() + 1; }

  // Answers the folder browser and the open dialog, then presses "Open".
  void OpenMission(const QString& game_folder, const QString& mission);

  QString SettingsPath() const { return folder_.File(QStringLiteral("veskvol.ini")); }

  TempFolder folder_;
  ScriptedDialogs dialogs_;
  Windows windows_;
};

}  // namespace vesk::test
