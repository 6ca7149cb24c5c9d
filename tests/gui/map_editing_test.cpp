// Editing the map with "table editing" ticked: selecting, moving, undo, and the map following the
// mission's tiles.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include "gui/map_editing_fixture.h"
#include "mission/commands/insert_tiles.h"
#include "mission/commands/move_tiles.h"
#include "mission/commands/remove_tiles.h"
#include "mission/tile_selection.h"
#include "platform/file_access.h"

namespace vesk::test {
namespace {

// Tile n is row n of the grid's model, so one list of numbers serves both for the map's selection
// and for the table's selected rows. The checks that add 1 to the current row count rows from 1:
// tile 2 is row 3.
TEST_F(MapEditingTest, ClicksBandKeysAndTheTableSelectTogether) {
  OpenForEditing();
  Click({301, 41});
  EXPECT_EQ(Selected(), (Tiles{2}));
  EXPECT_EQ(Grid()->currentIndex().row() + 1, 3);
  EXPECT_TRUE(Image(2)->isVisible());  // the blink ends with the picture shown
  struct Step {
    const char* what;
    std::function<void()> act;
    Tiles selected;
  };
  // The steps share one window and run in this order. Some start from what the step before left:
  // the second Ctrl+click gives {0} only because the first made {0, 2}. A step put in between
  // changes what the later ones must expect.
  const Step steps[] = {
      {"Ctrl+click adds",
       [&] {
         Click({11, 21}, Qt::ControlModifier);
       },
       {0, 2}},
      {"Ctrl+click again takes out",
       [&] {
         Click({301, 41}, Qt::ControlModifier);
       },
       {0}},
      {"the band touches tiles 0 and 1",
       [&] {
         // The band runs from (5, 15) to (101, 51). It covers tile 0 whole but reaches just past
         // the corner of tile 1 at (100, 50), so touching a picture is enough to select it.
         Drag({5, 15}, {96, 36}, Qt::ShiftModifier);
       },
       {0, 1}},
      {"Esc clears", [&] { Key(Qt::Key_Escape); }, {}},
      {"Ctrl+A selects every tile", [&] { Key(Qt::Key_A, Qt::ControlModifier); }, {0, 1, 2, 3, 4}},
      {"a click on no picture clears",
       [&] {
         Click({600, 600});
       },
       {}},
      {"rows chosen in the table",
       [&] {
         Grid()->selectionModel()->select(
             QItemSelection(Grid()->model()->index(1, 0), Grid()->model()->index(2, 0)),
             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
       },
       {1, 2}},
      {"Edit, Select figure: the current row's POLY",
       [&] {
         // NoUpdate moves the current row and leaves rows 1 and 2 selected, so the action has to
         // go by the current row. Row 4 belongs to P1, whose tiles are 2, 3 and 4; tile 3 is
         // selected too, though it has no picture.
         Grid()->selectionModel()->setCurrentIndex(Grid()->model()->index(4, 0),
                                                   QItemSelectionModel::NoUpdate);
         Find<QAction>("SelectFigureAction")->trigger();
       },
       {2, 3, 4}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(Selected(), step.selected);
    EXPECT_EQ(TableRows(), step.selected);
  }
  // The frames show on the map, over every picture selected.
  Key(Qt::Key_A, Qt::ControlModifier);
  const QImage shot = Map()->viewport()->grab().toImage();
  // The map point (10, 20) is the top left corner of tile 0, where the frame's colour replaces the
  // picture's.
  EXPECT_EQ(shot.pixelColor(Map()->mapFromScene(QPointF(10, 20))), QColor(0, 120, 215));
  // Unticked, the map is read-only again and nothing stays selected.
  Find<QCheckBox>("CheckBox3")->click();
  EXPECT_EQ(Selected(), Tiles{});
  Click({301, 41});
  EXPECT_EQ(Selected(), Tiles{});
  // The figure step left the table on row 5. The read-only click still brings it to the row of the
  // tile clicked, but selects nothing.
  EXPECT_EQ(Grid()->currentIndex().row() + 1, 3);
  EXPECT_TRUE(dialogs_.Errors().empty());
}

// The press lands inside tile 2, which is already selected, so the drag carries tile 0 along as
// well. Tile 1 is not selected and must stay at (100, 50).
TEST_F(MapEditingTest, ADragMovesTheSelectionAsOneStepAndSavesTheFieldsInPlace) {
  OpenForEditing();
  Click({11, 21});
  Click({301, 41}, Qt::ControlModifier);
  ASSERT_EQ(Selected(), (Tiles{0, 2}));
  const int steps_before = Undo().count();
  Drag({302, 42}, {40, 10});
  // The press, the four moves and the release together add one step, so a single undo below brings
  // both tiles back.
  EXPECT_EQ(Undo().count(), steps_before + 1);
  struct Expect {
    int tile;
    QPoint place;
  };
  const auto check = [&](std::initializer_list<Expect> expected) {
    for (const Expect& e : expected) {
      SCOPED_TRACE(e.tile);
      EXPECT_EQ(Picture(e.tile), e.place);
      EXPECT_EQ(Cell(e.tile + 1, kColX), QString::number(e.place.x()));
      EXPECT_EQ(Cell(e.tile + 1, kColY), QString::number(e.place.y()));
    }
  };
  check({{0, {50, 30}}, {1, {100, 50}}, {2, {340, 50}}});
  EXPECT_EQ(Shown({341, 51}), FixtureColour(1, 1, 1));
  TriggerUndo();
  check({{0, {10, 20}}, {2, {300, 40}}});
  TriggerRedo();
  check({{0, {50, 30}}, {2, {340, 50}}});
  QTest::keyClick(main_window(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogs_.Errors().empty());
  std::string expected = Crlf(kMission);
  // Just the X and Y digits differ from the file as opened. Tile 0 keeps its 0, 0 for width and
  // height, although the load filled in 4 by 4 on the map.
  expected.replace(expected.find("TILE 10, 20"), 11, "TILE 50, 30");
  expected.replace(expected.find("TILE 300, 40"), 12, "TILE 340, 50");
  EXPECT_EQ(ReadFileBytes(game_.File("m.vol")), expected);
}

TEST_F(MapEditingTest, ArrowPressesMergeUntilAnotherAction) {
  OpenForEditing();
  Click({301, 41});
  const int steps_before = Undo().count();
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  // A plain arrow moves by 1 and Shift with an arrow by 10: 300 + 1 + 1 = 302 across and 40 + 10 =
  // 50 down. Presses in different directions still share one step.
  EXPECT_EQ(Picture(2), QPoint(302, 50));
  EXPECT_EQ(Cell(3, kColX), "302");
  EXPECT_EQ(Undo().count(), steps_before + 1);
  // Undo and redo end the run: the next press is a step of its own.
  TriggerUndo();
  EXPECT_EQ(Picture(2), QPoint(300, 40));
  TriggerRedo();
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Undo().count(), steps_before + 2);
  // So does a change of the selection.
  Click({11, 21}, Qt::ControlModifier);
  Key(Qt::Key_Up);
  EXPECT_EQ(Undo().count(), steps_before + 3);
  EXPECT_EQ(Picture(0), QPoint(10, 19));
  // From (302, 50), Shift+Left gave 292 and the last Up gave 49; that Up moved both selected
  // tiles.
  EXPECT_EQ(Picture(2), QPoint(292, 49));
}

// Three tiles stacked at one point, in three figures: Alt+click picks them from the top down.
const char kStacked[] =
    "POLY \"LOW\",0,0,1,0,\n"
    "TILE 50, 50, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "POLY \"HIGH\",0,0,9,0,\n"
    "TILE 52, 52, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "POLY \"MID\",0,0,5,0,\n"
    "TILE 54, 54, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n";

// All three 8 x 8 tiles hold the point (55, 55). Their Object values 9, 5 and 1 give the order 1,
// 2, 0, and the fourth click wraps round to tile 1. The point (51, 51) lies in tile 0 alone, since
// the next tile starts at 52.
TEST_F(MapEditingTest, AltClickCyclesThroughTheStackTopFirst) {
  OpenForEditing(kStacked);
  const auto status = [&] { return Find<QStatusBar>("StatusBar")->currentMessage(); };
  Click({55, 55}, Qt::AltModifier);
  EXPECT_EQ(Selected(), (Tiles{1}));
  EXPECT_EQ(status(), "1 of 3 here: G.BMP, row 2, POLY \"HIGH\"");
  Click({55, 55}, Qt::AltModifier);
  EXPECT_EQ(Selected(), (Tiles{2}));
  EXPECT_EQ(status(), "2 of 3 here: G.BMP, row 3, POLY \"MID\"");
  Click({55, 55}, Qt::AltModifier);
  EXPECT_EQ(Selected(), (Tiles{0}));
  EXPECT_EQ(Grid()->currentIndex().row() + 1, 1);
  Click({55, 55}, Qt::AltModifier);
  EXPECT_EQ(Selected(), (Tiles{1}));
  // Another point starts from the top again.
  Click({51, 51}, Qt::AltModifier);
  EXPECT_EQ(Selected(), (Tiles{0}));
  EXPECT_EQ(status(), "1 of 1 here: G.BMP, row 1, POLY \"LOW\"");
}

TEST_F(MapEditingTest, AFigureSelectedByItsOutlineMovesItsPolyWithItsTiles) {
  OpenForEditing(kFigure);
  Find<QAction>("ShowGeometryAction")->setChecked(true);
  Click({130, 154});  // the house's near bottom edge
  EXPECT_EQ(Selected(), (Tiles{0, 1}));
  EXPECT_EQ(main_window()->Selection().Polys(), (Tiles{0}));
  // Kept as a number before the drag, so the check after it compares the shift alone and needs no
  // knowledge of how the outline is projected.
  const int outline_left = main_window()->Geometry().OfPoly(0)->bounds.left();
  Drag({130, 154}, {20, 0});
  EXPECT_EQ(Picture(0), QPoint(120, 100));
  EXPECT_EQ(Picture(1), QPoint(320, 300));
  EXPECT_EQ(Picture(2), QPoint(380, 120));
  QTest::keyClick(main_window(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogs_.Errors().empty());
  std::string expected = Crlf(kFigure);
  // The POINT lines stay as they were because they count from the POLY's position: 0 to 60 from X
  // 100 is the edge from 100 to 160. Changing the POLY's X is enough to move the whole outline.
  expected.replace(expected.find("POLY \"HOUSE\",100"), 16, "POLY \"HOUSE\",120");
  expected.replace(expected.find("TILE 100, 100"), 13, "TILE 120, 100");
  expected.replace(expected.find("TILE 300, 300"), 13, "TILE 320, 300");
  EXPECT_EQ(ReadFileBytes(game_.File("m.vol")), expected);
  // The outline moved with it.
  EXPECT_EQ(main_window()->Geometry().OfPoly(0)->bounds.left(), outline_left + 20);
  TriggerUndo();
  EXPECT_EQ(Picture(0), QPoint(100, 100));
  EXPECT_EQ(Mission().Indexed().lines[0], "POLY \"HOUSE\",100,200,0,20,4,0");
}

TEST_F(MapEditingTest, TheMapFollowsTilesInsertedRemovedAndMoved) {
  OpenForEditing();
  OpenedMission& mission = const_cast<OpenedMission&>(Mission());
  // The undo stack takes ownership of the command and runs it at once inside push, so the checks
  // can follow directly and nothing here deletes it.
  Undo().push(new InsertTiles(
      mission, 1, {TileRowOfStatement("TILE 500, 60, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"", 0)}));
  ASSERT_NE(Image(1), nullptr);
  EXPECT_EQ(Picture(1), QPoint(500, 60));
  EXPECT_EQ(Image(1)->Width(), 4);         // the picture's size
  EXPECT_EQ(Picture(2), QPoint(100, 50));  // the tiles after it follow
  EXPECT_EQ(Picture(3), QPoint(300, 40));
  EXPECT_EQ(Image(4), nullptr);  // the tile without picture
  EXPECT_EQ(Shown({501, 61}), FixtureColour(1, 1, 1));
  // It stacks by its POLY's Object value, as the open stacks: over tile 3 (POLY P1), under 2.
  EXPECT_GT(Image(1)->zValue(), Image(3)->zValue());
  // Takes out tiles 0 and 1, the first tile and the one just inserted. The first undo below brings
  // back both, the second takes the inserted one out again.
  Undo().push(new RemoveTiles(mission, 0, 2));
  EXPECT_EQ(Picture(0), QPoint(100, 50));
  EXPECT_EQ(Picture(1), QPoint(300, 40));
  EXPECT_EQ(Shown({501, 61}), qRgb(255, 255, 255));
  EXPECT_EQ(Shown({11, 21}), qRgb(255, 255, 255));
  TriggerUndo();
  EXPECT_EQ(Picture(0), QPoint(10, 20));
  EXPECT_EQ(Picture(1), QPoint(500, 60));
  TriggerUndo();
  EXPECT_EQ(Picture(1), QPoint(100, 50));
  EXPECT_EQ(Shown({501, 61}), qRgb(255, 255, 255));
  // Tile 0 moved behind tile 2: the pictures keep their places under their new numbers, and the
  // selection goes with its tile.
  Click({11, 21});
  // The 3 counts places before the move: tile 0 goes in front of the old tile 3 and so ends as
  // number 2, with the old tiles 1 and 2 each moving up by one.
  Undo().push(new MoveTiles(mission, 0, 1, 3));
  EXPECT_EQ(Picture(0), QPoint(100, 50));
  EXPECT_EQ(Picture(1), QPoint(300, 40));
  EXPECT_EQ(Picture(2), QPoint(10, 20));
  EXPECT_EQ(Selected(), (Tiles{2}));
  Key(Qt::Key_Right);
  // The key press reaches the tile through its new number, on the map and in the table's third
  // row.
  EXPECT_EQ(Picture(2), QPoint(11, 20));
  EXPECT_EQ(Cell(3, kColX), "11");
  EXPECT_TRUE(dialogs_.Errors().empty());
}

}  // namespace
}  // namespace vesk::test
