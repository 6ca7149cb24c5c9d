#include <QCheckBox>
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
