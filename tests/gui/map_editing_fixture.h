#pragma once

// Editing the map with "table editing" ticked, driven by the mouse and the keys as a user drives
// it.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <vector>

#include "gui/map_fixture.h"
#include "mission/opened_mission.h"
#include "mission/tile_selection.h"

namespace vesk::test {

// A house with an outline and two tiles (its near bottom edge runs at y = 154 from x = 100 to
// 160), and a well without one.
inline const char kFigure[] =
    "POLY \"HOUSE\",100,200,0,20,4,0\n"
    "POINT 0,0\n"
    "POINT 60,0\n"
    "POINT 60,39\n"
    "POINT 0,39\n"
    "TILE 100, 100, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "TILE 300, 300, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "POLY \"WELL\",400,200,-4,6,0,0\n"
    "TILE 380, 120, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n";

using Tiles = std::vector<int32_t>;

class MapEditingTest : public MapViewTest {
 protected:
  void OpenForEditing(const char* mission = kMission) {
    OpenGame(mission);
    ASSERT_TRUE(dialogs_.Errors().empty());
    Find<QCheckBox>("CheckBox3")->click();
    Map()->setFocus();
  }
  Tiles Selected() { return main_window()->Selection().Tiles(); }
  Tiles TableRows() {
    Tiles rows;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows()) {
      rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  QTableView* Grid() { return Find<QTableView>("StringGrid1"); }
  QUndoStack& Undo() { return const_cast<OpenedMission&>(Mission()).UndoStack(); }
  const OpenedMission& Mission() { return *main_window()->findChild<OpenedMission*>(); }
  QPoint Picture(int tile) { return {Image(tile)->Left(), Image(tile)->Top()}; }

  // A mouse event at a map point, with modifiers, as the mouse sends it.
  void Send(QEvent::Type type, QPointF map_point, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF local = Map()->mapFromScene(map_point);
    const bool held = type == QEvent::MouseMove && held_;
    QMouseEvent event(type, local, Map()->viewport()->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      (type == QEvent::MouseButtonPress || held) ? Qt::LeftButton : Qt::NoButton,
                      modifiers);
    QApplication::sendEvent(Map()->viewport(), &event);
    if (type == QEvent::MouseButtonPress) held_ = true;
    if (type == QEvent::MouseButtonRelease) held_ = false;
  }
  void Click(QPointF map_point, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseButtonPress, map_point, modifiers);
    Send(QEvent::MouseButtonRelease, map_point, modifiers);
  }
  // A drag in steps of `step` map pixels from `from` by `by`.
  void Drag(QPointF from, QPointF by, Qt::KeyboardModifiers modifiers = {}, int steps = 4) {
    Send(QEvent::MouseButtonPress, from, modifiers);
    for (int i = 1; i <= steps; ++i) Send(QEvent::MouseMove, from + by * i / steps, modifiers);
    Send(QEvent::MouseButtonRelease, from + by, modifiers);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Map(), key, modifiers);
  }
  void TriggerUndo() { Find<QAction>("UndoAction")->trigger(); }
  void TriggerRedo() { Find<QAction>("RedoAction")->trigger(); }

  bool held_ = false;
};

}  // namespace vesk::test
