// What follows an action on the map without a Refresh: the Problems panel, the outlines, and the
// selection's frames at every zoom.

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "geometry/geometry_painting.h"
#include "gui/map_editing_fixture.h"

namespace vesk::test {
namespace {

class MapEditingViewsTest : public MapEditingTest {
 protected:
  // Waits for the check that `action` leads to (none is told in the meantime: the check waits for
  // the action to settle).
  template <typename Action>
  void AfterCheck(Action action) {
    QSignalSpy shown(main_window(), &MainWindow::ProblemsShown);
    action();
    ASSERT_TRUE(shown.wait(20000));
  }
  QString ProblemsTitle() { return Find<QGroupBox>("ProblemsPanel")->title(); }
  QString Problem(int row, int column) {
    return Find<QTableView>("ProblemList")->model()->index(row, column).data().toString();
  }
  void SelectRow(int tile) {
    Grid()->selectionModel()->select(
        Grid()->model()->index(tile, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Whether the map view shows `colour` on a view pixel over the map rectangle `area` or around it.
  bool ViewShows(QRectF area, QRgb colour) {
    const QImage shot = Map()->viewport()->grab().toImage();
    const QRect pixels =
        Map()->mapFromScene(area).boundingRect().adjusted(-1, -1, 1, 1) & shot.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      for (int x = pixels.left(); x <= pixels.right(); ++x) {
        if ((shot.pixel(x, y) | 0xFF000000) == colour) return true;
      }
    }
    return false;
  }
};

// A picture missing (an error) and a tile near the end of the 32-bit range.
const char kProblems[] =
    "POLY \"A\",1,2,3,4,0,1\n"
    "RADIO 3\n"
    "TILE 10, 20, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "TILE 30, 40, 0, 0, 0, 0, 0, \"GONE.BMP\",\"   \"\n"
    "TILE 2147483640, 50, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\n";

TEST_F(MapEditingViewsTest, TheProblemsPanelFollowsDeletesMovesAndTheirUndoing) {
  OpenGame(kProblems);
  QSignalSpy shown(main_window(), &MainWindow::ProblemsShown);
  if (ProblemsTitle().contains("checking")) ASSERT_TRUE(shown.wait(20000));
  ASSERT_EQ(ProblemsTitle(), "Problems (1 error, 0 warnings)");
  Find<QCheckBox>("CheckBox3")->click();
  Map()->setFocus();
  // The missing picture's tile deleted: its error goes.
  AfterCheck([&] {
    SelectRow(1);
    Key(Qt::Key_Delete);
  });
  EXPECT_EQ(ProblemsTitle(), "Problems (0 errors, 0 warnings)");
  // The far tile pushed to the end of the range: its rectangle now reaches past it. The file's
  // line numbers are those of the mission as it would be saved.
  AfterCheck([&] {
    SelectRow(1);
    Map()->setFocus();
    Key(Qt::Key_Right, Qt::ShiftModifier);
  });
  EXPECT_EQ(Cell(2, kColX), "2147483647");
  EXPECT_EQ(ProblemsTitle(), "Problems (0 errors, 1 warning)");
  EXPECT_EQ(Problem(0, 0), "4");
  // Undone, both come back as the file has them: the check reads the file once nothing is
  // unsaved.
  AfterCheck([&] {
    TriggerUndo();
    TriggerUndo();
  });
  EXPECT_EQ(ProblemsTitle(), "Problems (1 error, 0 warnings)");
  EXPECT_EQ(Problem(0, 0), "4");
}

TEST_F(MapEditingViewsTest, AFigureDraggedByItsOutlineIsDrawnAtItsNewPlace) {
  OpenForEditing(kFigure);
  Find<QAction>("ShowGeometryAction")->setChecked(true);
  EXPECT_EQ(Shown({130, 154}), kOutlineLight);
  EXPECT_NE(Shown({175, 154}), kOutlineLight);
  Drag({130, 154}, {30, 0});
  EXPECT_EQ(Shown({175, 154}), kOutlineLight);
  EXPECT_NE(Shown({110, 154}), kOutlineLight);
  EXPECT_TRUE(ViewShows(QRectF(175, 154, 1, 1), kOutlineLight));
  TriggerUndo();
  EXPECT_EQ(Shown({110, 154}), kOutlineLight);
  EXPECT_NE(Shown({175, 154}), kOutlineLight);
}

TEST_F(MapEditingViewsTest, TheFrameOfASelectedTileShowsAtTheFitZoom) {
  OpenForEditing();
  QTest::mouseClick(Find<QPushButton>("ZoomFitMap"), Qt::LeftButton);
  ASSERT_LT(Map()->transform().m11(), 1.0);
  const QColor frame(0, 120, 215);
  const QRectF tile(300, 40, 8, 8);
  EXPECT_FALSE(ViewShows(tile, frame.rgb()));
  Click({303, 43});
  ASSERT_EQ(Selected(), (Tiles{2}));
  EXPECT_TRUE(ViewShows(tile, frame.rgb()));
  // The far tile too, at the map's corner.
  Click({2001, 1501}, Qt::ControlModifier);
  ASSERT_EQ(Selected(), (Tiles{2, 4}));
  EXPECT_TRUE(ViewShows(QRectF(2000, 1500, 4, 4), frame.rgb()));
}

}  // namespace
}  // namespace vesk::test
