#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <functional>

#include "compose/compose_window.h"
#include "compose/composition_view.h"
#include "gui/gui_fixture.h"
#include "gui/pointer.h"
#include "library/package_filter_model.h"
#include "library/package_fixtures.h"
#include "library/package_item_delegate.h"
#include "library/package_library_panel.h"
#include "library/package_list_model.h"
#include "shared/settings.h"

namespace vesk::test {
namespace {

bool WaitFor(const std::function<bool()>& done, int milliseconds = 3000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

class PackageLibraryTest : public WindowsTest {
 protected:
  void SetUp() override {
    house_ = WritePackage(packages_, "house", 2, 3, 40, 30);
    WritePackage(packages_, "HOUSE_big", 1, 0, 300, 150);
    WritePackage(packages_, "walls/wall", 0, 4, 20, 20, qRgb(0, 0, 200));
    packages_.Write("damaged.txt", "not a package text");
    packages_.Write("damaged.bmp", BmpBytes(PackagePictureOf(10, 10)));
    Start();
    // The object folder of the settings is the library's.
    windows_.settings->SetFolder(kObjectFolder, packages_.Path() + '/');
    compose()->FollowObjectFolder();
    compose()->move(0, 0);
    compose()->show();
    main_window()->hide();  // so that nothing else lies under the pointer of a drag
    QApplication::processEvents();
    ASSERT_TRUE(Settled());
  }

  bool Settled() {
    return WaitFor([this] { return !compose()->Packages().IsBusy(); });
  }
  PackageLibraryPanel* panel() { return compose()->PackagePanel(); }
  QListView* list() { return panel()->findChild<QListView*>("PackageList"); }
  QAbstractItemModel* shown() { return list()->model(); }
  QStringList ShownNames() {
    QStringList names;
    for (int row = 0; row < shown()->rowCount(); ++row) {
      names << shown()->index(row, 0).data().toString();
    }
    return names;
  }
  QModelIndex Shown(const QString& name) {
    for (int row = 0; row < shown()->rowCount(); ++row) {
      if (shown()->index(row, 0).data().toString() == name) return shown()->index(row, 0);
    }
    return {};
  }
  QString Detail(const QString& name) {
    return static_cast<PackageItemDelegate*>(list()->itemDelegate())->DetailText(Shown(name));
  }
  // The centre of a package's entry in the list, scrolled into view.
  QPoint EntryCentre(const QString& name) {
    list()->scrollTo(Shown(name));
    return list()->visualRect(Shown(name)).center();
  }
  // A double-click as the mouse gives it: press, release, press, double-click, release.
  void DoubleClick(QPoint at) {
    Pointer pointer;
    for (QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      pointer.Send(list()->viewport(), type, at);
    }
  }
  QString Cell(int row, int column) {
    auto* grid = compose()->findChild<QTableWidget*>("StringGrid1");
    const QTableWidgetItem* item = grid->item(row - 1, column);
    return item ? item->text() : QString();
  }

  TempFolder packages_;
  QString house_;
};

TEST_F(PackageLibraryTest,
       ListsThePackagesWithTheirNamesSizesAndCountsAndADamagedOneAsAPlaceholder) {
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->objectName(), "PackageLibrary");
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_EQ(ShownNames(), QStringList({"damaged", "house", "HOUSE_big", "wall"}));
  EXPECT_EQ(Detail("house"), "40 × 30, figures: 2, tiles: 3");
  EXPECT_EQ(Detail("HOUSE_big"), "300 × 150, figures: 1, tiles: 0");
  EXPECT_EQ(Detail("wall"), "20 × 20, figures: 0, tiles: 4");
  EXPECT_EQ(Shown("wall").data(PackageListModel::kRelativeFolderRole).toString(), "walls");

  // The damaged package: its reason as its tooltip and in its entry, a placeholder for a picture.
  const QModelIndex damaged = Shown("damaged");
  EXPECT_EQ(damaged.data(PackageListModel::kStateRole).toInt(), PackageListModel::kFailed);
  const QString reason = damaged.data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(reason.contains("header")) << reason.toStdString();
  EXPECT_EQ(Detail("damaged"), reason);
  const QImage drawn = list()->viewport()->grab().toImage();
  const QRect entry = list()->visualRect(damaged);
  // Inside the picture box, away from its frame and its cross: the placeholder's fill.
  EXPECT_EQ(drawn.pixelColor(entry.topLeft() + QPoint(4 + 48, 4 + 20)), QColor(255, 255, 225));
  // The house's picture: its fill (the corner colour) is see-through, its block red.
  const QRect house = list()->visualRect(Shown("house"));
  const QColor block = drawn.pixelColor(house.topLeft() + QPoint(4 + 48, 4 + 48));
  EXPECT_GT(block.red(), 150);
  EXPECT_LT(block.green(), 60);
  EXPECT_EQ(drawn.pixelColor(house.topLeft() + QPoint(4 + 48 - 18, 4 + 48 + 13)),
            list()->viewport()->palette().color(QPalette::Base));

  // View → Packages closes and opens it again.
  auto* show = compose()->findChild<QAction*>("ShowPackagesAction");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->text(), "&Packages");
  show->trigger();
  EXPECT_FALSE(panel()->isVisible());
  show->trigger();
  EXPECT_TRUE(panel()->isVisible());

  // The Russian texts.
  main_window()->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1);
  main_window()->ChangeLanguage();
  EXPECT_EQ(Detail("house"), "40 × 30, фигур: 2, тайлов: 3");
  EXPECT_EQ(panel()->windowTitle(), "Пакеты");
  EXPECT_EQ(show->text(), "&Пакеты");
}

TEST_F(PackageLibraryTest, TheFilterBoxShowsTheNamesHoldingWhatIsTypedInAnyCase) {
  auto* filter = panel()->findChild<QLineEdit*>("PackageFilter");
  ASSERT_NE(filter, nullptr);
  QTest::keyClicks(filter, "hOuS");
  EXPECT_EQ(ShownNames(), QStringList({"house", "HOUSE_big"}));
  QTest::keyClicks(filter, "e_");
  EXPECT_EQ(ShownNames(), QStringList({"HOUSE_big"}));
  filter->clear();
  EXPECT_EQ(ShownNames().size(), 4);
}

TEST_F(PackageLibraryTest, FollowsAPackageWrittenIntoTheFolder) {
  const QString tower = WritePackage(packages_, "walls/tower", 5, 1, 30, 60);
  ASSERT_TRUE(WaitFor([&] { return Shown("tower").isValid(); }, 1000));
  ASSERT_TRUE(WaitFor([&] { return Detail("tower") == "30 × 60, figures: 5, tiles: 1"; }, 1000));
}

TEST_F(PackageLibraryTest, ADragOntoTheCompositionAddsTheObjectWhereItIsDropped) {
  compose()->findChild<QLineEdit*>("Edit1")->setText("12");
  CompositionView* view = compose()->View();
  const QPoint drop_map(150, 90);
  const QPoint drop = view->mapFromScene(QPointF(drop_map));
  const QPoint from = EntryCentre("house");

  // Real mouse events on the list start the drag. The offscreen platform carries no drag from
  // window to window (its drag ends at once), so the view gets the drag's own data as the
  // platform would hand it over: entering, moving and dropping at the drop point.
  Pointer pointer;
  pointer.Send(list()->viewport(), QEvent::MouseButtonPress, from);
  // The first move makes the list ready to drag, the next one starts the drag.
  pointer.Send(list()->viewport(), QEvent::MouseMove, from + QPoint(20, 0));
  pointer.Send(list()->viewport(), QEvent::MouseMove, from + QPoint(40, 0));
  pointer.Send(list()->viewport(), QEvent::MouseButtonRelease, from + QPoint(40, 0));
  QDrag* drag = list()->findChild<QDrag*>();
  ASSERT_NE(drag, nullptr) << "no drag started";
  EXPECT_EQ(drag->hotSpot(), QPoint(0, 0));  // the picture's top-left under the pointer
  EXPECT_EQ(drag->pixmap().size(), QSize(40, 30));
  QMimeData* data = drag->mimeData();
  ASSERT_EQ(PackagesOfMimeData(data), QStringList({house_}));

  // Something else than a package is refused.
  QMimeData text;
  text.setText("house");
  QDragEnterEvent refused(drop, Qt::CopyAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &refused);
  EXPECT_FALSE(refused.isAccepted());

  QDragEnterEvent enter(drop - QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent move(drop, Qt::CopyAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &move);
  EXPECT_TRUE(move.isAccepted());
  QDropEvent dropped(QPointF(drop), Qt::CopyAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &dropped);
  EXPECT_TRUE(dropped.isAccepted());
  EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);

  ASSERT_EQ(compose()->Rows().size(), 1u);
  const QString folder = QDir::cleanPath(packages_.Path()) + '/';
  // Its top-left at the drop point, its cells as a drag to there gives them.
  EXPECT_EQ(compose()->Rows()[0], (CompositionRow{"house", "151", "91", "12", folder, ""}));
  ASSERT_NE(view->Find(1), nullptr);
  EXPECT_EQ(view->Find(1)->MapTopLeft(), drop_map);
  EXPECT_EQ(Cell(1, 0), "house");
  EXPECT_EQ(Cell(1, 3), "12");
  EXPECT_EQ(compose()->GridRowCount(), 3);
  // One step of undo.
  QUndoStack* undo = compose()->Composition().UndoStack();
  EXPECT_EQ(undo->count(), 1);
  undo->undo();
  EXPECT_EQ(compose()->Rows().size(), 0u);
  EXPECT_EQ(view->Find(1), nullptr);
}

TEST_F(PackageLibraryTest, ADoubleClickAddsThePackageAtTheVisibleTopLeftAsAddObjectDoes) {
  DoubleClick(EntryCentre("wall"));
  ASSERT_EQ(compose()->Rows().size(), 1u);
  EXPECT_EQ(compose()->Rows()[0].name, "wall");
  EXPECT_EQ(compose()->Rows()[0].x, "0");
  EXPECT_EQ(compose()->Rows()[0].folder, QDir::cleanPath(packages_.File("walls")) + '/');
  EXPECT_EQ(compose()->View()->Find(1)->MapTopLeft(), compose()->View()->VisibleTopLeft());
  // A package whose picture cannot be read is not added: the error box says why.
  packages_.Write("damaged.bmp", "no picture");
  DoubleClick(EntryCentre("damaged"));
  EXPECT_EQ(compose()->Rows().size(), 1u);
  ASSERT_FALSE(dialogs_.Errors().empty());
  EXPECT_TRUE(dialogs_.Errors().back().contains("damaged"))
      << dialogs_.Errors().back().toStdString();
}

TEST_F(PackageLibraryTest, TheFolderChooserSetsTheObjectFolder) {
  TempFolder other;
  WritePackage(other, "gate", 1, 1);
  dialogs_.Answer(Kind::kFolder, other.Path());
  QTest::mouseClick(panel()->findChild<QPushButton*>("PackageFolder"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return ShownNames() == QStringList({"gate"}); }));
  EXPECT_EQ(windows_.settings->Folder(kObjectFolder), other.Path() + '/');
}

TEST_F(PackageLibraryTest, TheMainWindowShowsTheSamePackagesInItsMainModeThroughViewPackages) {
  main_window()->show();
  QApplication::processEvents();
  PackageLibraryPanel* main_panel = main_window()->PackagePanel();
  ASSERT_NE(main_panel, nullptr);
  EXPECT_FALSE(main_panel->isVisible());
  auto* action = main_window()->findChild<QAction*>("ShowPackagesAction");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), "&Packages");
  EXPECT_TRUE(main_window()->findChild<QMenu*>("ViewMenu")->actions().contains(action));
  action->trigger();
  EXPECT_TRUE(main_panel->isVisible());
  // The tile table, under the figure panel, keeps more room than the Packages panel takes.
  QApplication::processEvents();
  const auto* tile_table = main_window()->findChild<QWidget*>("StringGrid1");
  EXPECT_GT(tile_table->height(), main_panel->height())
      << tile_table->height() << " " << main_panel->height();
  auto* main_list = main_panel->findChild<QListView*>("PackageList");
  EXPECT_EQ(main_list->model()->rowCount(), 4);
  // Only in the main mode.
  main_window()->findChild<QTabBar*>("TabControl1")->setCurrentIndex(1);
  EXPECT_FALSE(main_panel->isVisible());
  main_window()->findChild<QTabBar*>("TabControl1")->setCurrentIndex(0);
  EXPECT_TRUE(main_panel->isVisible());
  main_panel->close();
  EXPECT_FALSE(action->isChecked());
}

}  // namespace
}  // namespace vesk::test
