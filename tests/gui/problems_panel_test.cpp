#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "gui/gui_fixture.h"
#include "imagery/picture_fixtures.h"
#include "mapview/map_surface.h"

namespace vesk::test {
namespace {

// A conversion error in the second tile stops the open there; the check still lists everything:
// the bad field, the picture missing further down and the mirror of the first tile.
const char kMission[] =
    "POLY \"A\",1,2,3,4,0,1\n"                                 // 1
    "RADIO 3\n"                                                // 2
    "TILE 2000, 1500, 0, 0, 0, 0, 0, \"A.BMP\",\"X\"\n"        // 3 mirror of one character
    "TILE 10, 20, 3, 4 , 0, 0, 0, \"A.BMP\",\"   \"\n"         // 4 Height no number
    "\n"                                                       // 5
    "POLY \"B\",1,2,3,4,0,1\n"                                 // 6
    "RADIO 3\n"                                                // 7
    "TILE 30, 40, 0, 0, 0, 0, 0, \"GONE.BMP\",\"   \"\n";      // 8 missing picture

class ProblemsPanelTest : public WindowsTest {
 protected:
  // The list after the check that `action` starts.
  template <typename Action>
  void WaitForCheck(Action action) {
    QSignalSpy shown(main_window(), &MainWindow::ProblemsShown);
    action();
    if (shown.isEmpty()) {
      ASSERT_TRUE(shown.wait(20000));
    }
  }

  QTableView* List() { return Find<QTableView>("ProblemList"); }
  QString Text(int row, int column) { return List()->model()->index(row, column).data().toString(); }
  QString Title() { return Find<QGroupBox>("ProblemsPanel")->title(); }
  void DoubleClick(int row) {
    QTableView* list = List();
    const QModelIndex index = list->model()->index(row, 2);
    // A user's double-click: the first click presses the row, the second one doubles it.
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  int SelectedTileRow() {
    const QModelIndexList rows =
        Find<QTableView>("StringGrid1")->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows[0].row() : -1;
  }

  TempFolder game_;
};

TEST_F(ProblemsPanelTest, AnOpenThatStopsStillListsEveryProblem) {
  SaveBmp(game_, "A.BMP", DistinctPicture(8, 8));
  const QString mission = game_.Write("m.vol", Crlf(kMission));
  Start();
  WaitForCheck([&] { OpenMission(game_.Path(), mission); });
  ASSERT_EQ(dialogs_.Errors().size(), 1u);  // the open's own box for the first error
  EXPECT_EQ(dialogs_.Errors()[0], "'4 ' is not a valid integer value");

  ASSERT_EQ(List()->model()->rowCount(), 3);
  EXPECT_EQ(Title(), "Problems (2 errors, 1 warning)");
  EXPECT_EQ(Text(0, 0), "3");
  EXPECT_EQ(Text(0, 1), "warning");
  EXPECT_EQ(Text(1, 0), "4");
  EXPECT_EQ(Text(1, 2), "Height: '4 ' is not a valid integer value");
  EXPECT_EQ(Text(2, 0), "8");
  EXPECT_EQ(Text(2, 1), "error");
  EXPECT_TRUE(Text(2, 2).contains("GONE.BMP")) << Text(2, 2).toStdString();

  auto* language = Find<QComboBox>("ComboBox1");
  language->setCurrentIndex(1);
  emit language->activated(1);
  EXPECT_EQ(Title(), "Проблемы (ошибок: 2, предупреждений: 1)");
  EXPECT_EQ(Text(1, 2), "Высота: '4 ' — не целое число");
  EXPECT_EQ(List()->model()->headerData(0, Qt::Horizontal).toString(), "Строка");
}

TEST_F(ProblemsPanelTest, DoubleClickSelectsTheTilesRowAndShowsItOnTheMap) {
  SaveBmp(game_, "A.BMP", DistinctPicture(8, 8));
  SaveBmp(game_, "GONE.BMP", DistinctPicture(8, 8));
  // The Height error fixed, so the open reads every tile; the mirror warning stays.
  std::string text = kMission;
  text.replace(text.find("4 , 0"), 5, "4, 0");
  text += "TILE 2500, 10, 0, 0, 0, 0, 0, \"A.BMP\",\"\"\n";  // 9 empty mirror
  const QString mission = game_.Write("m.vol", Crlf(text));
  Start();
  main_window()->resize(1100, 700);
  WaitForCheck([&] { OpenMission(game_.Path(), mission); });
  ASSERT_TRUE(dialogs_.Errors().empty());
  ASSERT_EQ(List()->model()->rowCount(), 2);

  auto* map = main_window()->findChild<MapSurface*>("ScrollBox1");
  map->horizontalScrollBar()->setValue(0);
  DoubleClick(1);  // line 9: tile 3, far to the right
  EXPECT_EQ(SelectedTileRow(), 3);
  EXPECT_TRUE(map->mapToScene(map->viewport()->rect()).boundingRect().contains(2500, 10));
  DoubleClick(0);  // line 3: tile 0
  EXPECT_EQ(SelectedTileRow(), 0);
  EXPECT_TRUE(map->mapToScene(map->viewport()->rect()).boundingRect().contains(2000, 1500));
}

TEST_F(ProblemsPanelTest, RefreshAndSaveCheckTheFileAgain) {
  SaveBmp(game_, "A.BMP", DistinctPicture(8, 8));
  const QString mission = game_.Write(
      "m.vol", Crlf("POLY \"A\",1,2,3,4,0,1\nRADIO 3\nTILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\n"
                    "TILE 5, 6, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"));
  Start();
  WaitForCheck([&] { OpenMission(game_.Path(), mission); });
  EXPECT_EQ(Title(), "Problems (1 error, 0 warnings)");

  // The picture appears in the game folder: a refresh finds it.
  SaveBmp(game_, "B.BMP", DistinctPicture(8, 8));
  WaitForCheck([&] { QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton); });
  EXPECT_EQ(Title(), "Problems (0 errors, 0 warnings)");
  EXPECT_EQ(List()->model()->rowCount(), 0);

  // A saved edit is what the check reads next.
  auto* grid = Find<QTableView>("StringGrid1");
  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  grid->model()->setData(grid->model()->index(0, 8), QStringLiteral("XY"));
  WaitForCheck([&] { QTest::mouseClick(Find<QPushButton>("SaveMission"), Qt::LeftButton); });
  EXPECT_EQ(Title(), "Problems (0 errors, 1 warning)");
  EXPECT_EQ(Text(0, 0), "3");
}

}  // namespace
}  // namespace vesk::test
