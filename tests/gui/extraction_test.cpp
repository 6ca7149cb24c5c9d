#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "gui/map_fixture.h"

namespace vesk::test {
namespace {

class ExtractionTest : public MapViewTest {
 protected:
  // Opens the mission and chooses figure 0 (tiles 0 and 1) and the single tile 2 with clicks.
  void OpenAndChoose() {
    OpenGame(kMission);
    Find<QTabBar>("TabControl1")->setCurrentIndex(1);
    Find<QCheckBox>("CheckBox2")->setChecked(true);
    ClickMap({11, 21});
    ClickMap({11, 21});  // tile 0 is hidden now: the click lands on nothing
    Find<QRadioButton>("RadioButton2")->setChecked(true);
    ClickMap({301, 41});
  }

  void DoubleClick(QListWidget* list, int row) {
    if (row >= 0) list->setCurrentRow(row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       row >= 0 ? list->visualItemRect(list->item(row)).center() : QPoint(5, 100));
  }

  QListWidget* List(const char* name) { return Find<QListWidget>(name); }
};

TEST_F(ExtractionTest, DoubleClickTakesAChoiceBackAndResetEmptiesTheLists) {
  OpenAndChoose();
  ASSERT_EQ(List("ListBox1")->count(), 1);
  ASSERT_EQ(List("ListBox2")->count(), 1);

  DoubleClick(List("ListBox1"), 0);
  EXPECT_EQ(List("ListBox1")->count(), 0);
  EXPECT_TRUE(Image(0)->isVisible());
  EXPECT_TRUE(Image(1)->isVisible());
  EXPECT_FALSE(ImageM(0)->isVisible());
  EXPECT_FALSE(ImageM(1)->isVisible());
  EXPECT_TRUE(ImageM(2)->isVisible());  // the single tile stays chosen

  // Choosing the figure twice and taking one entry away hides its copies all the same.
  Find<QRadioButton>("RadioButton1")->setChecked(true);
  ClickMap({101, 51});
  ClickMap({2001, 1501});
  ASSERT_EQ(List("ListBox1")->count(), 2);
  DoubleClick(List("ListBox1"), 1);
  EXPECT_EQ(List("ListBox1")->item(0)->text(), "0");
  EXPECT_FALSE(ImageM(4)->isVisible());

  QTest::mouseClick(Find<QPushButton>("Button8"), Qt::LeftButton);
  EXPECT_EQ(List("ListBox1")->count(), 0);
  EXPECT_EQ(List("ListBox2")->count(), 0);
  for (int n : {0, 1, 2, 4}) EXPECT_FALSE(ImageM(n)->isVisible()) << n;
  EXPECT_FALSE(Image(0)->isVisible());  // what the clicks hid stays hidden
  EXPECT_TRUE(dialogs_.Errors().empty());
}

TEST_F(ExtractionTest, DoubleClickWithoutASelectedEntryShowsTheListError) {
  OpenAndChoose();
  List("ListBox2")->setCurrentRow(-1);
  List("ListBox2")->clearSelection();
  DoubleClick(List("ListBox2"), -1);
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_EQ(dialogs_.Errors()[0], "List index out of bounds (-1)");
  EXPECT_EQ(List("ListBox2")->count(), 1);

  // After a double-click took an entry back, nothing is left selected: a second double-click on
  // the list's empty space takes nothing more back.
  Find<QRadioButton>("RadioButton2")->setChecked(true);
  ClickMap({2001, 1501});
  ASSERT_EQ(List("ListBox2")->count(), 2);
  DoubleClick(List("ListBox2"), 0);
  EXPECT_TRUE(List("ListBox2")->selectedItems().isEmpty());
  DoubleClick(List("ListBox2"), -1);
  EXPECT_EQ(List("ListBox2")->count(), 1);
  EXPECT_EQ(dialogs_.Errors().size(), 2u);
}

TEST_F(ExtractionTest, TheChoiceSurvivesModeSwitches) {
  OpenAndChoose();
  Find<QTabBar>("TabControl1")->setCurrentIndex(0);
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  EXPECT_EQ(List("ListBox1")->count(), 1);
  EXPECT_TRUE(ImageM(2)->isVisible());
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

class ExtractWriteTest : public ExtractionTest {
 protected:
  // Chooses figure 0 by a click on tile 1, then tile 2 alone.
  void ChooseFigureAndTile() {
    OpenGame(kMission);
    Find<QTabBar>("TabControl1")->setCurrentIndex(1);
    Find<QCheckBox>("CheckBox2")->setChecked(true);
    ClickMap({101, 51});
    Find<QRadioButton>("RadioButton2")->setChecked(true);
    ClickMap({301, 41});
  }
  void Extract() { QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton); }
};

TEST_F(ExtractWriteTest, WritesTheTextThePictureAndThePictureFolder) {
  ChooseFigureAndTile();
  const QString base = game_.File("out/house");
  QDir().mkpath(game_.File("out"));
  dialogs_.Answer(Kind::kSave, base);
  dialogs_.AnswerColor(QColor(255, 0, 0));
  Extract();
  ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();
  EXPECT_EQ(dialogs_.Messages(), std::vector<QString>{"Finished."});
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kExportFolder), game_.File("out/"));

  EXPECT_EQ(ReadAllBytes(base + ".txt"),
            ";10,20,5\r\n"
            "TILE 300, 40, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\r\n"
            "POLY \"P!\",0,0,5,5,\r\n"
            "TILE 10, 20, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"\r\n"
            "TILE 100, 50, 10, 6, 0, 0, 7, \"R.RLE\",\"X  \"\r\n");

  QImage picture(base + ".bmp");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(298, 36));
  EXPECT_EQ(picture.depth(), 32);
  EXPECT_EQ(picture.pixel(50, 0) & 0xFFFFFF, 0xFF0000u);  // fill
  EXPECT_EQ(picture.pixel(290 + 5, 20 + 6) & 0xFFFFFF, FixtureColour(1, 2, 1) & 0xFFFFFF);
  EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, FixtureColour(0, 0, 1) & 0xFFFFFF);
  EXPECT_EQ(picture.pixel(90 + 2, 30 + 1) & 0xFFFFFF, 0xFF0000u);  // under the mask's black
  EXPECT_EQ(picture.pixel(90 + 0, 30 + 0) & 0xFFFFFF, FixtureColour(3, 0, 2) & 0xFFFFFF);

  QStringList copied = QDir(base + "_WAD").entryList(QDir::Files);
  copied.sort(Qt::CaseInsensitive);
  EXPECT_EQ(copied.join(','), "G.BMP,R.BMP,R.MASK.BMP");

  // The choice is read, not changed.
  EXPECT_EQ(Find<QListWidget>("ListBox1")->count(), 1);
  EXPECT_TRUE(ImageM(2)->isVisible());
}

TEST_F(ExtractWriteTest, CancellingStillSaysFinishedAndMissingFilesAreListed) {
  ChooseFigureAndTile();
  Extract();  // the save dialog is cancelled
  EXPECT_EQ(dialogs_.Messages(), std::vector<QString>{"Finished."});
  EXPECT_FALSE(QFile::exists(game_.File("pack.txt")));

  QFile::remove(game_.File("R.MASK.BMP"));
  dialogs_.Answer(Kind::kSave, game_.File("pack"));
  Extract();
  ASSERT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_EQ(dialogs_.Messages()[1], "Finished.\n\nPicture files not copied:\nR.MASK.BMP");
  EXPECT_TRUE(QFile::exists(game_.File("pack.txt")));
}

// A picture that is there but cannot be copied is no missing file: the error box names it.
TEST_F(ExtractWriteTest, ACopyThatFailsIsAnErrorNamingTheFile) {
  ChooseFigureAndTile();
  QDir().mkpath(game_.File("pack_WAD"));
  // The copy's place is a link that leads out of the picture folder.
  ASSERT_TRUE(QFile::link(game_.File("elsewhere.bmp"), game_.File("pack_WAD/R.MASK.BMP")));
  dialogs_.Answer(Kind::kSave, game_.File("pack"));
  Extract();
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_TRUE(dialogs_.Errors()[0].contains("R.MASK.BMP")) << dialogs_.Errors()[0].toStdString();
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_FALSE(QFile::exists(game_.File("elsewhere.bmp")));
}

TEST_F(ExtractWriteTest, ABadZStopsBeforeTheTextIsWritten) {
  OpenGame(
      // The table reads Z and h past the commas of the name; the mark reads past the name: no Z.
      "POLY \"A,B,C\",1,2,\n"
      "TILE 10, 20, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n");
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  Find<QCheckBox>("CheckBox2")->setChecked(true);
  dialogs_.Answer(Kind::kSave, game_.File("bad"));
  ClickMap({11, 21});
  Extract();
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_EQ(dialogs_.Errors()[0], "'' is not a valid integer value");
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_FALSE(QFile::exists(game_.File("bad.txt")));
  EXPECT_TRUE(QFile::exists(game_.File("bad.bmp")));  // what was made before stays
  EXPECT_TRUE(QDir(game_.File("bad_WAD")).exists());
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(ExtractionTest, TheExtractionViewScrollsOverTheCopiesShownOnly) {
  OpenGame(kMission);
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  // Every copy hidden: nothing to scroll over, whatever the map's size.
  EXPECT_LE(Extract()->sceneRect().width(), 1);
  Find<QCheckBox>("CheckBox2")->setChecked(true);
  Find<QRadioButton>("RadioButton2")->setChecked(true);
  ClickMap({2001, 1501});  // the far tile: the range reaches it
  EXPECT_EQ(Extract()->sceneRect().right(), 2004);
  DoubleClick(List("ListBox2"), 0);
  EXPECT_LE(Extract()->sceneRect().width(), 1);
}

}  // namespace
}  // namespace vesk::test
