/*
 * Drives a PackageListModel over real files in a temporary folder, with the test itself running
 * Qt's event loop. The tests write packages, point the model at the folder, wait until it is idle,
 * and then read its roles through the row of a package's text path. Changes made on disk later,
 * and a package announced directly to the model, have to show up within set times. The last test
 * puts a filter model on top and compares the order of its rows.
 */
#include "library/package_list_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMimeData>
#include <functional>
#include <memory>

#include "library/package_filter_model.h"
#include "library/package_fixtures.h"

namespace vesk::test {
namespace {

// The application, made before the model whose watch needs it.
struct ApplicationForTest {
  // Qt allows one application object per process, so one is made only when none exists; otherwise
  // `app` stays null and the existing one is left to its owner.
  ApplicationForTest() {
    if (!QCoreApplication::instance()) {
      // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
      // are static rather than locals of the constructor.
      static int argc = 1;
      static char name[] = "package_list_model_test";
      static char* argv[] = {name, nullptr};
      app = std::make_unique<QCoreApplication>(argc, argv);
    }
  }
  std::unique_ptr<QCoreApplication> app;
};

class PackageListModelTest : public ::testing::Test {
 protected:
  // Runs the event loop until `done` holds or `milliseconds` have passed.
  static bool WaitFor(const std::function<bool()>& done, int milliseconds = 3000) {
    // The limit covers the whole wait, not a single turn of the loop.
    QDeadlineTimer deadline(milliseconds);
    // The condition is asked before any event runs, so one that already holds returns at once. It
    // is asked again in every turn and must bear being called repeatedly.
    while (!done() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked once more after the loop, so a condition that came true in the last turn before the
    // deadline still counts.
    return done();
  }
  bool Settled() {
    return WaitFor([this] { return !model_.IsBusy(); });
  }

  // The names are sorted, so that the tests do not depend on the order in which the model holds
  // its rows.
  QStringList Names() const {
    QStringList names;
    for (int row = 0; row < model_.rowCount(); ++row) {
      names << model_.index(row).data(PackageListModel::kNameRole).toString();
    }
    names.sort();
    return names;
  }
  // The row is looked up anew on each call, because a row number kept from earlier may be wrong
  // once packages come or go.
  QVariant Data(const QString& text_path, int role) const {
    return model_.index(model_.RowOf(text_path)).data(role);
  }

  // The order of these three matters: members are destroyed in reverse, so the model goes first,
  // while the folder object and the application still exist.
  ApplicationForTest app_;
  TempFolder folder_;
  PackageListModel model_;
};

TEST_F(PackageListModelTest, ListsEveryPackageAndFillsInWhatItRead) {
  const QString house = WritePackage(folder_, "house", 2, 3, 64, 32);
  const QString wall = WritePackage(folder_, "walls/wall", 1, 0);
  // Neither file of this pair can be read as what its extension says, yet the name must get a row
  // of its own.
  folder_.Write("broken.txt", "garbage");
  folder_.Write("broken.bmp", "no picture");
  model_.SetFolder(folder_.Path());
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Names(), QStringList({"broken", "house", "wall"}));
  EXPECT_EQ(Data(house, PackageListModel::kStateRole).toInt(), PackageListModel::kReady);
  EXPECT_EQ(Data(house, PackageListModel::kFigureCountRole).toInt(), 2);
  EXPECT_EQ(Data(house, PackageListModel::kTileCountRole).toInt(), 3);
  EXPECT_EQ(Data(house, PackageListModel::kPictureSizeRole).toSize(), QSize(64, 32));
  // At 64 by 32 the picture is shown at its own size.
  EXPECT_EQ(Data(house, Qt::DecorationRole).value<QImage>().size(), QSize(64, 32));
  EXPECT_EQ(Data(wall, PackageListModel::kRelativeFolderRole).toString(), "walls");
  // The damaged one is listed with its reason as its tooltip, and the others are not held up.
  const QString broken = folder_.File("broken.txt");
  EXPECT_EQ(Data(broken, PackageListModel::kStateRole).toInt(), PackageListModel::kFailed);
  EXPECT_FALSE(Data(broken, Qt::ToolTipRole).toString().isEmpty());
  EXPECT_EQ(Data(broken, Qt::ToolTipRole), Data(broken, PackageListModel::kFailureRole));

  // A drag carries the package text's path.
  std::unique_ptr<QMimeData> drag(model_.mimeData({model_.index(model_.RowOf(house))}));
  ASSERT_TRUE(drag);
  // Reads the drag back with the function for the receiving side, so both ends have to agree on
  // the format.
  EXPECT_EQ(PackagesOfMimeData(drag.get()), QStringList({house}));
  EXPECT_TRUE(model_.flags(model_.index(0)) & Qt::ItemIsDragEnabled);
}

TEST_F(PackageListModelTest, FollowsTheFolderOnDisk) {
  const QString house = WritePackage(folder_, "house", 1, 1);
  model_.SetFolder(folder_.Path());
  ASSERT_TRUE(Settled());
  ASSERT_EQ(Names(), QStringList({"house"}));

  // Written into the folder and into a new subfolder: listed within a second.
  const QString tower = WritePackage(folder_, "tower", 4, 0);
  // A row can be there before its package has been read, so the wait also asks for an idle model;
  // otherwise the figure count below might be checked too early.
  ASSERT_TRUE(WaitFor([&] { return model_.RowOf(tower) >= 0 && !model_.IsBusy(); }, 1500));
  EXPECT_EQ(Data(tower, PackageListModel::kFigureCountRole).toInt(), 4);
  // Neither `new` nor `deeper` existed when the folder was set, so the model has to notice folders
  // made afterwards.
  const QString deep = WritePackage(folder_, "new/deeper/gate", 1, 0);
  ASSERT_TRUE(WaitFor([&] { return model_.RowOf(deep) >= 0; }, 1500));

  // Changed in place: read again, its new picture shown.
  folder_.Write("house.bmp", BmpBytes(PackagePictureOf(90, 45)));
  // The row exists already, so the wait is for the new value itself and not for the row.
  ASSERT_TRUE(WaitFor(
      [&] { return Data(house, PackageListModel::kPictureSizeRole).toSize() == QSize(90, 45); },
      1500));
  EXPECT_EQ(Data(house, Qt::DecorationRole).value<QImage>().size(), QSize(90, 45));

  // Deleted: gone.
  ASSERT_TRUE(QFile::remove(tower));
  // Only the text was removed; tower.bmp and tower_WAD are still there and must not keep the row
  // alive.
  ASSERT_TRUE(WaitFor([&] { return model_.RowOf(tower) < 0; }, 1500));
  EXPECT_EQ(Names(), QStringList({"gate", "house"}));
}

TEST_F(PackageListModelTest, APackageTheProgramWroteIsListedWithoutWaitingForTheWatch) {
  model_.SetFolder(folder_.Path());
  ASSERT_TRUE(Settled());
  const QString made = WritePackage(folder_, "made", 1, 1);
  // Takes the path without extension, whereas RowOf takes the path of the text.
  model_.PackageWritten(folder_.File("made"));
  // Well before the watch's settling time of 300 ms.
  ASSERT_TRUE(WaitFor([&] { return model_.RowOf(made) >= 0 && !model_.IsBusy(); }, 250));
  // Another folder lists only its own; an empty one nothing.
  TempFolder other;
  WritePackage(other, "elsewhere", 1, 1);
  model_.SetFolder(other.Path());
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Names(), QStringList({"elsewhere"}));
  // An empty path means no folder: the rows go, and the model has left `other` before that folder
  // object is destroyed at the end of the test.
  model_.SetFolder(QString());
  ASSERT_TRUE(Settled());
  EXPECT_EQ(model_.rowCount(), 0);
}

TEST_F(PackageListModelTest, TheShownListFiltersByAnyPartOfTheNameAndOrdersByNameOrDate) {
  const QString names[] = {"Stone_Wall", "house2", "HOUSE10", "tower"};
  // Fixed times, so the order by date does not depend on how quickly the files are written.
  qint64 when = 1'700'000'000'000;
  for (const QString& name : names) {
    const QString text = WritePackage(folder_, name, 1, 1);
    // Made in this order, a minute apart.
    QFile file(text);
    // ReadWrite opens the file without emptying it, and setFileTime needs an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(when), QFileDevice::FileModificationTime));
    file.close();
    // The picture gets the same time as its text, so the package's date is the same whichever of
    // the two it is taken from.
    QFile picture(folder_.File(name + ".bmp"));
    ASSERT_TRUE(picture.open(QIODevice::ReadWrite));
    ASSERT_TRUE(picture.setFileTime(QDateTime::fromMSecsSinceEpoch(when),
                                    QFileDevice::FileModificationTime));
    when += 60'000;
  }
  // Set only now, so that the scan already meets the changed times.
  model_.SetFolder(folder_.Path());
  ASSERT_TRUE(Settled());
  PackageFilterModel shown;
  shown.setSourceModel(&model_);
  const auto order = [&] {
    QStringList list;
    for (int row = 0; row < shown.rowCount(); ++row) list << shown.index(row, 0).data().toString();
    return list;
  };
  struct Case {
    const char* filter;
    PackageFilterModel::Order order;
    QStringList expected;
  };
  // By date the newest comes first: tower, written last, leads. By name the digits compare as
  // characters, so house10 stands before house2 because '1' is less than '2'. The underscore in
  // "e_w" is an ordinary character, matched inside Stone_Wall.
  const Case cases[] = {
      {"", PackageFilterModel::Order::kByName, {"house10", "house2", "Stone_Wall", "tower"}},
      {"", PackageFilterModel::Order::kByDate, {"tower", "HOUSE10", "house2", "Stone_Wall"}},
      {"HoUsE", PackageFilterModel::Order::kByName, {"HOUSE10", "house2"}},
      {"wall", PackageFilterModel::Order::kByDate, {"Stone_Wall"}},
      {"e_w", PackageFilterModel::Order::kByName, {"Stone_Wall"}},
      {"castle", PackageFilterModel::Order::kByName, {}},
  };
  // One filter model serves all cases; each sets both the filter and the order, so nothing carries
  // over from the case before.
  for (const Case& c : cases) {
    shown.SetNameFilter(QString::fromLatin1(c.filter));
    shown.SetOrder(c.order);
    QStringList expected = c.expected;
    // By name the letter case does not count: house10 stands as it is spelled.
    for (QString& name : expected) {
      if (name == "house10") name = "HOUSE10";
    }
    EXPECT_EQ(order(), expected) << c.filter << " " << static_cast<int>(c.order);
  }
}

}  // namespace
}  // namespace vesk::test
