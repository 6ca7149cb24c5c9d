// The package library and the extraction: a package the extraction has just written is listed at
// once.

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <functional>

#include "compose/compose_window.h"
#include "gui/map_fixture.h"
#include "library/package_list_model.h"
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

}  // namespace
}  // namespace vesk::test
