// The package library and the main window: a package the extraction has just written is listed
// at once, and a package dropped on the map while table editing is on goes into the mission.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <functional>

#include "compose/compose_window.h"
#include "gui/map_fixture.h"
#include "library/package_fixtures.h"
#include "library/package_list_model.h"
#include "mapview/map_surface.h"
#include "shared/settings.h"

namespace vesk::test {
namespace {

class PackageExtractTest : public MapViewTest {
 protected:
  bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
  }
  // Chooses figure 0 of the mission open by a click on tile 1 and writes it as the package `base`.
  void ExtractFigure(const QString& base) {
    Find<QTabBar>("TabControl1")->setCurrentIndex(1);
    Find<QCheckBox>("CheckBox2")->setChecked(true);
    ClickMap({101, 51});
    dialogs_.Answer(Kind::kSave, base);
    QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_EQ(dialogs_.Messages(), std::vector<QString>{"Finished."});
  }
  PackageListModel& packages() { return compose()->Packages(); }
};

TEST_F(PackageExtractTest, ThePackageJustExtractedIsListedAtOnce) {
  OpenGame(kMission);
  QDir().mkpath(game_.File("out"));
  windows_.settings->SetFolder(kObjectFolder, game_.File("out/"));
  compose()->FollowObjectFolder();
  ASSERT_TRUE(WaitFor([&] { return !packages().IsBusy(); }, 3000));
  ASSERT_EQ(packages().rowCount(), 0);

  ExtractFigure(game_.File("out/house"));
  // Read and shown well before the watch of the folder would have told (300 ms).
  const QString text = QDir::cleanPath(game_.File("out/house.txt"));
  ASSERT_TRUE(WaitFor([&] { return packages().RowOf(text) >= 0 && !packages().IsBusy(); }, 250));
  const QModelIndex house = packages().index(packages().RowOf(text));
  EXPECT_EQ(house.data(PackageListModel::kStateRole).toInt(), PackageListModel::kReady);
  EXPECT_EQ(house.data(PackageListModel::kFigureCountRole).toInt(), 1);
  EXPECT_EQ(house.data(PackageListModel::kTileCountRole).toInt(), 2);
}

TEST_F(PackageExtractTest, WithoutAnObjectFolderTheFirstExtractionNamesIt) {
  OpenGame(kMission);
  ASSERT_TRUE(windows_.settings->Folder(kObjectFolder).isEmpty());
  QDir().mkpath(game_.File("made"));
  ExtractFigure(game_.File("made/wall"));
  EXPECT_EQ(windows_.settings->Folder(kObjectFolder), game_.File("made/"));
  ASSERT_TRUE(WaitFor([&] { return packages().rowCount() == 1 && !packages().IsBusy(); }, 1000));
  EXPECT_EQ(packages().index(0).data(PackageListModel::kNameRole).toString(), "wall");
}

TEST_F(PackageExtractTest, APackageDroppedOnTheMapWhileEditingGoesIntoTheMissionAtTheDropPoint) {
  OpenGame(kMission);
  TempFolder folder;
  // One single tile 10, 10 right of and below the package's corner.
  folder.Write("gate.txt", Crlf(";100,50,0\nTILE 110, 60, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\n"));
  folder.Write("gate.bmp", BmpBytes(PackagePictureOf(8, 8)));
  windows_.settings->SetFolder(kObjectFolder, folder.Path() + '/');
  compose()->FollowObjectFolder();
  ASSERT_TRUE(WaitFor([&] { return packages().rowCount() == 1 && !packages().IsBusy(); }, 3000));
  std::unique_ptr<QMimeData> data(packages().mimeData({packages().index(0)}));
  ASSERT_TRUE(data);

  // The map passes drops on to the window, which gets them at its own coordinates.
  QWidget* map = main_window();
  const QPoint drop_map(40, 30);
  const QPoint drop = Map()->viewport()->mapTo(map, Map()->mapFromScene(QPointF(drop_map)));
  const size_t tiles = main_window()->Document().tiles.size();
  // Table editing off: the map refuses the package.
  QDragEnterEvent refused(drop, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(map, &refused);
  EXPECT_FALSE(refused.isAccepted());

  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  ASSERT_TRUE(Find<QCheckBox>("CheckBox3")->isChecked());
  QDragEnterEvent enter(drop, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(map, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // Not beside the map: over the tile table.
  QDragMoveEvent beside(Find<QWidget>("StringGrid1")->mapTo(map, QPoint(5, 5)), Qt::CopyAction,
                        data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(map, &beside);
  EXPECT_FALSE(beside.isAccepted());
  QDropEvent dropped(QPointF(drop), Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(map, &dropped);
  EXPECT_TRUE(dropped.isAccepted());
  ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();
  ASSERT_EQ(main_window()->Document().tiles.size(), tiles + 1);
  const int last = GridRowCount() - 1;
  EXPECT_EQ(Cell(last, 0).trimmed(), QString::number(drop_map.x() + 10));
  EXPECT_EQ(Cell(last, 1).trimmed(), QString::number(drop_map.y() + 10));
  // One step of undo takes it out again.
  main_window()->findChild<QAction*>("UndoAction")->trigger();
  EXPECT_EQ(main_window()->Document().tiles.size(), tiles);
}

}  // namespace
}  // namespace vesk::test
