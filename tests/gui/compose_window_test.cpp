#include "compose/compose_window.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "compose/composition_view.h"
#include "compose/object_picture.h"
#include "gui/gui_fixture.h"
#include "gui/pointer.h"
#include "imagery/picture_fixtures.h"
#include "platform/pause.h"
#include "shared/settings.h"
#include "widgets/view_zoom.h"

namespace vesk::test {
namespace {

// A package picture: white fill (the key colour at the bottom-left corner) with a red block.
QImage PackagePicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 2; y < height - 2; ++y) {
    for (int x = 2; x < width - 2; ++x) picture.setPixel(x, y, qRgb(200, 0, 0));
  }
  return picture;
}

class ComposeWindowTest : public WindowsTest {
 protected:
  void SetUp() override {
    Start();
    compose()->show();
    QApplication::processEvents();
    packages_.Write("house.txt", Crlf(";100,50,5\nTILE 110, 60, 0, 0, 0, 0, 0, \"A.RLE\",\"   \"\n"
                                      "POLY \"HOUSE!\",120,80,5,30,0,2 ;x\n"));
    packages_.Write("house.bmp", BmpBytes(PackagePicture(40, 30)));
    packages_.Write("WELL.TXT", Crlf(";0,0,0\nPOLY \"WELL\",10,20,0,8,0,1;!\nTILE 1,2,3\n"));
    packages_.Write("WELL.BMP", BmpBytes(PackagePicture(20, 20)));
    packages_.Write("map.bmp", BmpBytes(QImage(900, 900, QImage::Format_RGB32)));
    SetPauseHandler([this](int milliseconds) {
      pauses_.push_back(milliseconds);
      hidden_during_pause_ = view()->Find(1) && !view()->Find(1)->isVisible();
    });
  }
  void TearDown() override {
    SetPauseHandler({});
    WindowsTest::TearDown();
  }

  // The three windows of a new start of the program.
  Windows StartAgain() {
    Windows windows = CreateWindows({&dialogs_, folder_.Path() + '/', folder_.Path() + '/'});
    windows.main_window->show();
    QApplication::processEvents();
    return windows;
  }

  CompositionView* view() { return compose()->View(); }
  QTableWidget* grid() { return compose()->findChild<QTableWidget*>("StringGrid1"); }
  QString Cell(int row, int column) {
    const QTableWidgetItem* item = grid()->item(row - 1, column);
    return item ? item->text() : QString();
  }
  void Press(const char* button) {
    QTest::mouseClick(compose()->findChild<QPushButton*>(button), Qt::LeftButton);
  }
  void Add(const QString& file) {
    dialogs_.Answer(Kind::kOpen, packages_.File(file));
    Press("Button1");
  }
  void LoadBackground() {
    dialogs_.Answer(Kind::kOpenPicture, packages_.File("map.bmp"));
    Press("Button3");
  }
  // A pointer event at a map point, through the view's scroll and zoom.
  void Mouse(QEvent::Type type, QPoint map_point) {
    pointer_.Send(view()->viewport(), type, view()->mapFromScene(QPointF(map_point)));
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from);
    Mouse(QEvent::MouseMove, to);
    Mouse(QEvent::MouseButtonRelease, to);
  }
  QStringList PictureNames() {
    QStringList names;
    for (QGraphicsItem* item : view()->scene()->items(Qt::AscendingOrder)) {
      if (auto* picture = dynamic_cast<ObjectPicture*>(item)) {
        names << QStringLiteral("%1:%2").arg(picture->objectName()).arg(picture->Row());
      }
    }
    names.sort();
    return names;
  }

  TempFolder packages_;
  std::vector<int> pauses_;
  bool hidden_during_pause_ = false;
  Pointer pointer_;
};

TEST_F(ComposeWindowTest, AddPutsThePictureAtTheVisibleCornerWithTheAltitudeAsTyped) {
  LoadBackground();
  view()->verticalScrollBar()->setValue(200);
  compose()->findChild<QLineEdit*>("Edit1")->setText("abc");
  Add("house.bmp");
  compose()->findChild<QLineEdit*>("Edit1")->setText("7");
  Add("WELL.TXT");

  EXPECT_EQ(compose()->GridRowCount(), 4);
  const QString folder = QDir::toNativeSeparators(packages_.Path()) + QDir::separator();
  EXPECT_EQ(compose()->Rows()[0], (CompositionRow{"house", "0", "0", "abc", folder, ""}));
  EXPECT_EQ(compose()->Rows()[1], (CompositionRow{"WELL", "0", "0", "7", folder, ""}));
  EXPECT_TRUE(Cell(3, 0).isEmpty());
  ASSERT_NE(view()->Find(1), nullptr);
  EXPECT_EQ(view()->Find(1)->MapTopLeft(), QPoint(0, 200));
  EXPECT_EQ(view()->Find(1)->objectName(), "Image1");
  // The fill colour of the bottom-left corner is transparent, the rest opaque.
  EXPECT_EQ(qAlpha(view()->Find(1)->Picture().pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(view()->Find(1)->Picture().pixel(10, 10)), 255);
  EXPECT_GT(view()->Find(2)->zValue(), view()->Find(1)->zValue());
  EXPECT_GT(view()->Find(1)->zValue(), view()->Background()->zValue());
  EXPECT_EQ(windows_.settings->Folder(kObjectFolder), packages_.Path() + '/');
  EXPECT_EQ(windows_.settings->Folder(kBackgroundFolder), packages_.Path() + '/');
}

TEST_F(ComposeWindowTest, DragKeepsTheGrabbedPointUnderThePointerAndClickBlinks) {
  Add("house.txt");
  Drag({10, 10}, {45, 12});
  EXPECT_EQ(view()->Find(1)->MapTopLeft(), QPoint(35, 2));
  EXPECT_EQ(Cell(1, 1), "36");
  EXPECT_EQ(Cell(1, 2), "3");
  EXPECT_EQ(ShownTitle(compose()), "*Map compositing - X: 45; Y: 12");  // "*": unsaved
  EXPECT_TRUE(pauses_.empty());                       // a drag is no click

  // Over the background or the empty area the title shows the map point, whatever the scroll.
  LoadBackground();
  view()->horizontalScrollBar()->setValue(30);
  Mouse(QEvent::MouseMove, {500, 7});
  EXPECT_EQ(ShownTitle(compose()), "*Map compositing - X: 500; Y: 7");

  Add("WELL.TXT");  // lands over the house, at the visible corner (30, 0)
  Drag({31, 1}, {231, 101});
  grid()->setCurrentCell(1, 0);
  Mouse(QEvent::MouseButtonPress, {40, 10});
  Mouse(QEvent::MouseButtonRelease, {40, 10});
  EXPECT_EQ(grid()->currentRow(), 0);
  EXPECT_EQ(pauses_, std::vector<int>{250});
  EXPECT_TRUE(hidden_during_pause_);
  EXPECT_TRUE(view()->Find(1)->isVisible());
}

TEST_F(ComposeWindowTest, DeleteRenamesThePicturesBelowAndRefusesWithoutAnObject) {
  Press("Button6");
  Add("house.txt");
  Add("WELL.TXT");
  Add("house.bmp");
  Drag({5, 5}, {305, 5});  // the third object, on top
  grid()->setCurrentCell(0, 0);
  Press("Button6");

  EXPECT_EQ(PictureNames(), (QStringList{"Image1:1", "Image2:2"}));
  EXPECT_EQ(compose()->GridRowCount(), 4);
  EXPECT_EQ(Cell(1, 0), "WELL");
  EXPECT_EQ(Cell(2, 0), "house");
  EXPECT_EQ(Cell(2, 1), "301");
  EXPECT_EQ(view()->Find(2)->MapTopLeft(), QPoint(300, 0));
  EXPECT_EQ(grid()->currentRow(), 0);

  grid()->setCurrentCell(2, 0);  // the empty last row
  Press("Button6");
  EXPECT_EQ(dialogs_.Messages(),
            (std::vector<QString>{"Object is not selected!", "Object is not selected!"}));
  EXPECT_EQ(compose()->GridRowCount(), 4);
}

TEST_F(ComposeWindowTest, SavedProjectOpensInANewRunWithThePicturesInPlace) {
  Add("house.txt");
  Add("WELL.TXT");
  Drag({1, 1}, {301, 201});  // the well, on top: its map left and top become 300, 200
  dialogs_.Answer(Kind::kSave, packages_.File("plan"));
  Press("Button4");
  const QString folder = QDir::toNativeSeparators(packages_.Path()) + QDir::separator();
  const std::string expected = Crlf("4\nhouse\n0\n0\n0\n" + folder.toStdString() +
                                    "\nWELL\n301\n201\n0\n" + folder.toStdString() + "\n");
  EXPECT_EQ(ReadAllBytes(packages_.File("plan.txt")), expected);
  EXPECT_EQ(windows_.settings->Folder(kProjectFolder), packages_.Path() + '/');

  // A new start of the program opens it.
  Windows again = StartAgain();
  dialogs_.Answer(Kind::kOpen, packages_.File("plan.txt"));
  QTest::mouseClick(again.compose->findChild<QPushButton*>("Button5"), Qt::LeftButton);
  EXPECT_EQ(again.compose->GridRowCount(), 4);
  EXPECT_EQ(again.compose->Rows()[1].x, "301");
  EXPECT_EQ(again.compose->View()->Find(1)->MapTopLeft(), QPoint(0, 0));
  EXPECT_EQ(again.compose->View()->Find(2)->MapTopLeft(), QPoint(301, 201));
  EXPECT_TRUE(dialogs_.Messages().empty());

  // Opening over placed objects is refused.
  QTest::mouseClick(again.compose->findChild<QPushButton*>("Button5"), Qt::LeftButton);
  EXPECT_EQ(dialogs_.Messages(), std::vector<QString>{"Field must be empty. Reload application."});
  EXPECT_EQ(dialogs_.Unused(), 0u);
}

TEST_F(ComposeWindowTest, TheTitleMarksAChangedCompositionUntilSavedOrUndone) {
  const auto unsaved = [this] {
    EXPECT_EQ(compose()->isWindowModified(), compose()->HasUnsavedChanges());
    return compose()->HasUnsavedChanges();
  };
  auto* undo = compose()->findChild<QAction*>("UndoAction");
  EXPECT_FALSE(unsaved());
  EXPECT_EQ(ShownTitle(compose()), "Map compositing");
  Add("house.txt");
  EXPECT_TRUE(unsaved());
  EXPECT_EQ(ShownTitle(compose()), "*Map compositing");
  undo->trigger();
  EXPECT_FALSE(unsaved());

  Add("house.txt");
  dialogs_.Answer(Kind::kSave, packages_.File("plan"));
  Press("Button4");
  EXPECT_FALSE(unsaved());
  Press("Button2");  // the generation writes base names, which the file does not hold
  EXPECT_FALSE(unsaved());
  Drag({1, 1}, {31, 21});
  EXPECT_TRUE(unsaved());
  undo->trigger();
  EXPECT_FALSE(unsaved());
  // The project file does not hold the background: no save could keep it, so it is no change.
  LoadBackground();
  EXPECT_FALSE(unsaved());
  undo->trigger();
  EXPECT_FALSE(unsaved());
  grid()->setCurrentCell(0, 0);
  Press("Button6");
  EXPECT_TRUE(unsaved());

  // An opened project is saved as it stands.
  Windows again = StartAgain();
  dialogs_.Answer(Kind::kOpen, packages_.File("plan.txt"));
  QTest::mouseClick(again.compose->findChild<QPushButton*>("Button5"), Qt::LeftButton);
  ASSERT_EQ(again.compose->GridRowCount(), 3);
  EXPECT_FALSE(again.compose->HasUnsavedChanges());
  EXPECT_FALSE(again.compose->isWindowModified());
}

TEST_F(ComposeWindowTest, FailuresLeaveNoHalfMadeObject) {
  // A package without its picture: the error names the file, and nothing stays behind.
  packages_.Write("ghost.txt", ";0,0,0\r\n");
  Add("ghost.txt");
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_TRUE(dialogs_.Errors()[0].contains("ghost.BMP")) << dialogs_.Errors()[0].toStdString();
  EXPECT_EQ(compose()->GridRowCount(), 2);
  EXPECT_TRUE(PictureNames().isEmpty());
  EXPECT_TRUE(Cell(1, 0).isEmpty());
  Add("house.txt");
  EXPECT_EQ(PictureNames(), QStringList{"Image1:1"});

  // A project promising more objects than it holds opens those it holds, then says so.
  Windows again = StartAgain();
  const QString folder = packages_.Path() + '/';
  packages_.Write("short.txt", Crlf("5\nhouse\n10\n20\n0\n" + folder.toStdString() + "\n"));
  dialogs_.Answer(Kind::kOpen, packages_.File("short.txt"));
  QTest::mouseClick(again.compose->findChild<QPushButton*>("Button5"), Qt::LeftButton);
  EXPECT_EQ(again.compose->GridRowCount(), 3);
  EXPECT_EQ(again.compose->View()->Find(1)->MapTopLeft(), QPoint(10, 20));
  EXPECT_EQ(dialogs_.Messages(), std::vector<QString>{"Error!"});
}

TEST_F(ComposeWindowTest, OpeningKeepsEveryRowAndShowsWhatItCannotPlace) {
  // The house, a package without its picture, an object whose X is no number, the house again.
  const std::string folder = packages_.Path().toStdString() + '/';
  const std::string saved =
      Crlf("6\nhouse\n10\n20\n0\n" + folder + "\nghost\n30\n40\n5\n" + folder +
           "\nWELL\nabc\n7\n0\n" + folder + "\nhouse\n5\n6\n1\n" + folder + "\n");
  packages_.Write("plan.txt", saved);
  dialogs_.Answer(Kind::kOpen, packages_.File("plan.txt"));
  Press("Button5");
  EXPECT_EQ(compose()->GridRowCount(), 6);
  EXPECT_EQ(PictureNames(), (QStringList{"Image1:1", "Image2:2", "Image3:3", "Image4:4"}));
  EXPECT_EQ(view()->Find(2)->MapTopLeft(), QPoint(30, 40));
  EXPECT_EQ(view()->Find(2)->Picture().size(), PlaceholderPicture("ghost").size());
  EXPECT_EQ(qAlpha(view()->Find(2)->Picture().pixel(0, 0)), 255);  // grabbed anywhere
  EXPECT_EQ(view()->Find(3)->MapTopLeft(), QPoint(0, 0));
  EXPECT_EQ(view()->Find(3)->Picture().size(), QSize(20, 20));  // its own picture
  EXPECT_EQ(Cell(3, 1), "abc");
  EXPECT_EQ(view()->Find(4)->MapTopLeft(), QPoint(5, 6));
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const QStringList lines = dialogs_.Messages()[0].split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("Not every object of the project is shown as saved"));
  EXPECT_TRUE(lines[1].startsWith("Cannot open file") && lines[1].contains("ghost.BMP"))
      << lines[1].toStdString();
  EXPECT_EQ(lines[2], "Row 3 (WELL): 'abc' is not a valid integer value");
  EXPECT_FALSE(compose()->HasUnsavedChanges());

  // Saved again, the file holds every row as read.
  dialogs_.Answer(Kind::kSave, packages_.File("again.txt"));
  Press("Button4");
  EXPECT_EQ(ReadAllBytes(packages_.File("again.txt")), saved);

  // The placeholder drags and deletes like a picture.
  Drag({31, 41}, {131, 141});
  EXPECT_EQ(view()->Find(2)->MapTopLeft(), QPoint(130, 140));
  EXPECT_EQ(Cell(2, 1), "131");
  grid()->setCurrentCell(1, 0);
  Press("Button6");
  EXPECT_EQ(PictureNames(), (QStringList{"Image1:1", "Image2:2", "Image3:3"}));
  EXPECT_EQ(Cell(2, 0), "WELL");
}

TEST_F(ComposeWindowTest, LineBreaksNeverReachTheProjectFile) {
  // A copied line with its line end pasted into the altitude field.
  auto* altitude = compose()->findChild<QLineEdit*>("Edit1");
  QApplication::clipboard()->setText(QStringLiteral("5\r\n"));
  altitude->selectAll();
  altitude->paste();
  EXPECT_EQ(altitude->text(), "5");
  altitude->insert(QStringLiteral("\n7"));
  EXPECT_EQ(altitude->text(), "57");
  EXPECT_EQ(altitude->cursorPosition(), 2);
  Add("house.txt");
  EXPECT_EQ(Cell(1, 3), "57");
  dialogs_.Answer(Kind::kSave, packages_.File("plan.txt"));
  Press("Button4");
  Windows again = StartAgain();
  dialogs_.Answer(Kind::kOpen, packages_.File("plan.txt"));
  QTest::mouseClick(again.compose->findChild<QPushButton*>("Button5"), Qt::LeftButton);
  ASSERT_EQ(again.compose->GridRowCount(), 3);
  EXPECT_EQ(again.compose->Rows()[0].altitude, "57");
  EXPECT_TRUE(dialogs_.Messages().empty());

  // A package folder whose name holds a line break (Linux allows one) is refused before the save
  // dialog, naming its row; nothing is written.
  packages_.Write("odd\nfolder/WELL.TXT", ";0,0,0\r\n");
  packages_.Write("odd\nfolder/WELL.BMP", BmpBytes(PackagePicture(20, 20)));
  dialogs_.Answer(Kind::kOpen, packages_.File("odd\nfolder/WELL.TXT"));
  Press("Button1");
  ASSERT_EQ(compose()->GridRowCount(), 4);
  const std::string before = ReadAllBytes(packages_.File("plan.txt"));
  dialogs_.Answer(Kind::kSave, packages_.File("plan.txt"));
  Press("Button4");
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<QString>{"The project is not saved: row 2 (WELL) has a cell holding a "
                                 "line break, which the project file would read differently."});
  EXPECT_EQ(dialogs_.Unused(), 1u);  // the save dialog was not shown
  EXPECT_EQ(ReadAllBytes(packages_.File("plan.txt")), before);
}

TEST_F(ComposeWindowTest, GenerateFillsBothMemosOrSaysWhatFailed) {
  Add("house.txt");
  Drag({1, 1}, {301, 201});
  compose()->findChild<QLineEdit*>("Edit1")->setText("0");
  Add("WELL.TXT");
  Drag({1, 1}, {40, 60});
  Press("Button2");
  // The house was dragged to cells 301, 201 but keeps altitude 0; the well to 40, 60.
  EXPECT_EQ(compose()->findChild<QPlainTextEdit*>("Memo2")->toPlainText().toStdString(),
            "1\n\tTILE  311,211, 0, 0, 0, 0, 0, \"A.RLE\",\"   \"");
  EXPECT_EQ(compose()->findChild<QPlainTextEdit*>("Memo1")->toPlainText().toStdString(),
            "POLY \"HOUSE01\",321,309,0,30,0,2 ;x\n"
            "POLY \"WELL\",50,113,0,8,0,1;01\n\tTILE  41,62,3");
  EXPECT_EQ(Cell(1, 5), "HOUSE");

  grid()->item(1, 3)->setText("abc");
  Press("Button2");
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<QString>{"Error! EConvertError: 'abc' is not a valid integer value"});
  EXPECT_EQ(compose()->findChild<QPlainTextEdit*>("Memo2")->toPlainText(),
            "\n\tTILE  311,211, 0, 0, 0, 0, 0, \"A.RLE\",\"   \"");
}

TEST_F(ComposeWindowTest, LanguageSwitchSetsCaptionsAndHidesTheWorkingColumns) {
  auto* combo = main_window()->findChild<QComboBox*>("ComboBox1");
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  EXPECT_EQ(compose()->findChild<QPushButton*>("Button1")->text(), "Добавить объект");
  EXPECT_EQ(compose()->findChild<QLabel*>("Label1")->text(), "Одиночные TILE:");
  EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), "Объект");
  EXPECT_EQ(grid()->model()->headerData(3, Qt::Horizontal).toString(), "Z");
  EXPECT_TRUE(grid()->isColumnHidden(4));
  EXPECT_TRUE(grid()->isColumnHidden(5));
  Press("Button6");
  EXPECT_EQ(dialogs_.Messages(), std::vector<QString>{"Объект не выбран!"});
  combo->setCurrentIndex(0);
  emit combo->activated(0);
  EXPECT_EQ(compose()->findChild<QPushButton*>("Button4")->text(), "Save project");
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(ComposeWindowTest, UndoAndRedoTakeAddsDragsDeletesAndTheBackgroundBackOneAtATime) {
  auto* undo = compose()->findChild<QAction*>("UndoAction");
  auto* redo = compose()->findChild<QAction*>("RedoAction");
  ASSERT_TRUE(undo && redo);
  EXPECT_FALSE(undo->isEnabled());
  LoadBackground();
  Add("house.txt");
  Add("WELL.TXT");
  Drag({1, 1}, {101, 51});  // the well, one step however many moves
  grid()->setCurrentCell(0, 0);
  Press("Button6");  // the house goes; the well becomes row 1
  ASSERT_EQ(PictureNames(), QStringList{"Image1:1"});

  undo->trigger();  // the delete
  EXPECT_EQ(PictureNames(), (QStringList{"Image1:1", "Image2:2"}));
  EXPECT_EQ(Cell(1, 0), "house");
  EXPECT_EQ(Cell(2, 1), "101");
  EXPECT_GT(view()->Find(2)->zValue(), view()->Find(1)->zValue());  // the well stays on top
  undo->trigger();                                                  // the drag
  EXPECT_EQ(view()->Find(2)->MapTopLeft(), QPoint(0, 0));
  EXPECT_EQ(Cell(2, 1), "0");
  undo->trigger();  // the second add
  EXPECT_EQ(compose()->GridRowCount(), 3);
  undo->trigger();  // the first add
  undo->trigger();  // the background
  EXPECT_EQ(compose()->GridRowCount(), 2);
  EXPECT_TRUE(view()->Background()->Picture().isNull());
  EXPECT_FALSE(undo->isEnabled());

  for (int i = 0; i < 5; ++i) redo->trigger();
  EXPECT_EQ(PictureNames(), QStringList{"Image1:1"});
  EXPECT_EQ(Cell(1, 0), "WELL");
  EXPECT_EQ(Cell(1, 1), "101");
  EXPECT_EQ(view()->Find(1)->MapTopLeft(), QPoint(100, 50));
  EXPECT_FALSE(view()->Background()->Picture().isNull());
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(ComposeWindowTest, ZoomedViewKeepsDragsReadoutsAndNewObjectsInMapCoordinates) {
  auto* label = compose()->findChild<QLabel*>("ZoomLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "1:1");
  EXPECT_EQ(compose()->findChild<QPushButton*>("ZoomFit")->text(), "Fit");
  LoadBackground();
  Add("house.txt");  // 40 x 30 at map (0, 0)

  // 4:1 by the wheel, around the pointer: the map point under it stays under it.
  const QPoint pointer(120, 90);
  const QPointF under = view()->mapToScene(pointer);
  CtrlWheel(view()->viewport(), pointer, 4);
  EXPECT_EQ(label->text(), "4:1");
  EXPECT_EQ(view()->mapToScene(pointer), under);
  view()->horizontalScrollBar()->setValue(0);
  view()->verticalScrollBar()->setValue(0);

  // A drag moves the object by as many map pixels as the pointer moved over the map, and its
  // cells say the new place + 1; the readout shows the map point under the pointer.
  const auto drag_and_point = [&](QPoint from, QPoint to, QPoint place, QPoint readout) {
    Drag(from, to);
    EXPECT_EQ(view()->Find(1)->MapTopLeft(), place);
    EXPECT_EQ(Cell(1, 1), QString::number(place.x() + 1));
    EXPECT_EQ(Cell(1, 2), QString::number(place.y() + 1));
    Mouse(QEvent::MouseMove, readout);
    EXPECT_EQ(ShownTitle(compose()),
              QStringLiteral("*Map compositing - X: %1; Y: %2").arg(readout.x()).arg(readout.y()));
  };
  drag_and_point({10, 10}, {17, 13}, {7, 3}, {123, 45});  // 28 and 12 view pixels
  // A new object lands at the map point of the visible corner.
  view()->horizontalScrollBar()->setValue(400);
  EXPECT_EQ(view()->VisibleTopLeft(), QPoint(100, 0));
  Add("WELL.TXT");
  EXPECT_EQ(view()->Find(2)->MapTopLeft(), QPoint(100, 0));
  compose()->findChild<QAction*>("UndoAction")->trigger();  // the well goes again
  EXPECT_EQ(compose()->GridRowCount(), 3);
  compose()->Zoom()->ZoomAt(1, QPoint(0, 0));
  view()->horizontalScrollBar()->setValue(0);

  // 1:3 by the keyboard, in the window: map points are 3 view pixels apart.
  compose()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(compose()));
  for (int i = 0; i < 3; ++i) QTest::keyClick(compose(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(label->text(), "1:3");
  EXPECT_DOUBLE_EQ(compose()->Zoom()->Scale(), 1.0 / 3);
  drag_and_point({30, 15}, {90, 45}, {67, 33}, {300, 600});  // 20 and 10 view pixels
  // A click still blinks the object and chooses its row.
  Mouse(QEvent::MouseButtonPress, {90, 45});
  Mouse(QEvent::MouseButtonRelease, {90, 45});
  EXPECT_EQ(pauses_, std::vector<int>{250});
  EXPECT_EQ(grid()->currentRow(), 0);

  // Fit shows the whole background; 1:1 (Ctrl+0 or the button) goes back.
  Press("ZoomFit");
  const QRectF shown = view()->mapToScene(view()->viewport()->rect()).boundingRect();
  EXPECT_GE(shown.width(), 900);
  EXPECT_GE(shown.height(), 900);
  EXPECT_LT(compose()->Zoom()->Scale(), 1);
  QTest::keyClick(compose(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(label->text(), "1:1");
  EXPECT_EQ(compose()->Zoom()->Scale(), 1);
}

// A background picture too large to decode whole is read from its file where it is shown, as finely
// as the zoom shows it: each screen pixel shows a picture pixel of the map point under it.
TEST_F(ComposeWindowTest, BackgroundReadInPlacePaintsTheMapPointsUnderEachPixelAtAnyZoom) {
  // Each pixel's colour names its own map point.
  QImage picture(1200, 900, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    }
  }
  const BackgroundImage in_place = ReadBackground(packages_.Write("big.bmp", BmpBytes(picture)), 0);
  ASSERT_TRUE(in_place.in_place);
  view()->Background()->SetImage(in_place);
  view()->UpdateScrollRange();
  view()->horizontalScrollBar()->setValue(300);
  view()->verticalScrollBar()->setValue(200);

  // The largest distance between a pixel's map point and the map point its colour names.
  const auto worst_offset = [&] {
    const QImage shown = view()->viewport()->grab().toImage();
    int worst = 0;
    for (int y = 0; y < shown.height(); y += 7) {
      for (int x = 0; x < shown.width(); x += 7) {
        const QPointF map = view()->mapToScene(QPoint(x, y));
        if (!QRectF(picture.rect()).contains(map)) continue;
        const QRgb c = shown.pixel(x, y);
        const QPoint named(qRed(c) + 256 * (qBlue(c) / 16), qGreen(c) + 256 * (qBlue(c) % 16));
        worst = std::max({worst, std::abs(named.x() - static_cast<int>(map.x())),
                          std::abs(named.y() - static_cast<int>(map.y()))});
      }
    }
    return worst;
  };
  EXPECT_EQ(worst_offset(), 0);
  compose()->Zoom()->ZoomAt(1.0 / 3, QPoint(0, 0));
  EXPECT_LE(worst_offset(), 3);
  compose()->Zoom()->ZoomAt(4, QPoint(0, 0));
  EXPECT_LE(worst_offset(), 1);
  compose()->Zoom()->Fit();
  EXPECT_LE(worst_offset(), 1200 / view()->viewport()->width() + 2);
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

// The grid and the view show the composition whatever changes it: a state saved from one window
// and restored into another shows the same cells, pictures, places, stacking and background.
TEST_F(ComposeWindowTest, ARestoredCompositionShowsInTheGridAndTheView) {
  LoadBackground();
  Add("house.txt");
  Add("WELL.TXT");
  Drag({1, 1}, {301, 201});
  Press("Button2");  // the base names
  const QByteArray saved = SerializeCompositionState(compose()->Composition().State());
  const CompositionBackground& background = compose()->Composition().Background();
  EXPECT_EQ(background.path, packages_.File("map.bmp"));
  EXPECT_FALSE(background.from_snapshot);

  Windows again = StartAgain();
  ObjectPictureCache cache;
  again.compose->Composition().Restore(
      ParseCompositionState(saved),
      [&](const CompositionRow& cells) { return PictureOrPlaceholder(cache, cells); });
  EXPECT_EQ(again.compose->GridRowCount(), 4);
  EXPECT_EQ(again.compose->Rows(), compose()->Rows());
  auto* grid = again.compose->findChild<QTableWidget*>("StringGrid1");
  EXPECT_EQ(grid->item(0, 5)->text(), "HOUSE");
  EXPECT_EQ(grid->item(1, 1)->text(), "301");
  EXPECT_EQ(grid->item(2, 0), nullptr);  // the empty last row
  CompositionView* shown = again.compose->View();
  ASSERT_NE(shown->Find(2), nullptr);
  EXPECT_EQ(shown->Find(2)->MapTopLeft(), QPoint(300, 200));
  EXPECT_EQ(shown->Find(2)->Picture(), view()->Find(2)->Picture());
  EXPECT_GT(shown->Find(2)->zValue(), shown->Find(1)->zValue());
  EXPECT_EQ(shown->Background()->Picture().size(), QSize(900, 900));
  EXPECT_EQ(shown->sceneRect(), view()->sceneRect());
  EXPECT_TRUE(again.compose->HasUnsavedChanges());
  EXPECT_TRUE(again.compose->isWindowModified());
}

}  // namespace
}  // namespace vesk::test
