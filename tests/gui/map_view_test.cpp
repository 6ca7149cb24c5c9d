#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "gui/map_fixture.h"
#include "widgets/line_memo.h"

namespace vesk::test {
namespace {

TEST_F(MapViewTest, OpeningPlacesEveryPictureAtItsCellsAndStacksByObjectValue) {
  OpenGame(kMission);
  ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();

  struct Expect {
    int tile;
    QRect rect;
  };
  for (const Expect& e :
       {Expect{0, {10, 20, 4, 4}}, Expect{1, {100, 50, 10, 6}}, Expect{2, {300, 40, 8, 8}}}) {
    SCOPED_TRACE(e.tile);
    ASSERT_NE(Image(e.tile), nullptr);
    EXPECT_EQ(QRect(Image(e.tile)->Left(), Image(e.tile)->Top(), Image(e.tile)->Width(),
                    Image(e.tile)->Height()),
              e.rect);
    EXPECT_TRUE(Image(e.tile)->isVisible());
    ASSERT_NE(ImageM(e.tile), nullptr);
    EXPECT_FALSE(ImageM(e.tile)->isVisible());
    EXPECT_EQ(ImageM(e.tile)->pos(), Image(e.tile)->pos());
  }
  EXPECT_EQ(Image(3), nullptr);  // file "-"
  EXPECT_EQ(Map()->FindByName("ImageM1"), nullptr);
  EXPECT_EQ(Extract()->FindByName("ImageM1"), ImageM(1));
  ASSERT_NE(Extract()->FindByName("MaskM1"), nullptr);
  EXPECT_FALSE(Extract()->FindByName("MaskM1")->isVisible());
  EXPECT_EQ(Extract()->FindByName("MaskM0"), nullptr);  // BMP tiles have no mask copy
  // Width and Height 0 take the picture's size, and the table shows it.
  EXPECT_EQ(Cell(1, 2), "4");
  EXPECT_EQ(Cell(1, 3), "4");
  // Object values 10, 10, 1, none, 1: the selection's swaps leave the order 2, 4, 0, 1, so tile 1
  // ends on top of its equal tile 0.
  EXPECT_LT(Image(2)->zValue(), Image(4)->zValue());
  EXPECT_LT(Image(4)->zValue(), Image(0)->zValue());
  EXPECT_LT(Image(0)->zValue(), Image(1)->zValue());
  EXPECT_LT(ImageM(0)->zValue(), ImageM(1)->zValue());

  // Pixels: the opaque picture tiled (8 x 8 from a 4 x 4 picture), the RLE tile mirrored with its
  // key colour see-through.
  EXPECT_EQ(Shown({300 + 5, 40 + 6}), FixtureColour(1, 2, 1));
  EXPECT_EQ(Shown({100 + 0, 50 + 0}), FixtureColour(3, 0, 2));
  EXPECT_EQ(Shown({100 + 2, 50 + 1}), qRgb(255, 255, 255));  // picture (1, 1) is the key colour
}

TEST_F(MapViewTest, MainModeClickSelectsTheRowAndTheReadoutIgnoresScrolling) {
  OpenGame(kMission);
  ClickMap({301, 41});
  auto* grid = Find<QTableView>("StringGrid1");
  EXPECT_EQ(grid->currentIndex().row() + 1, 3);  // tile 2 is row 3
  EXPECT_TRUE(Image(2)->isVisible());            // the blink ends with the picture shown

  Map()->resize(300, 300);
  Map()->horizontalScrollBar()->setValue(100);
  Map()->verticalScrollBar()->setValue(10);
  QTest::mouseMove(Map()->viewport(), Map()->mapFromScene(QPointF(305, 47)));
  EXPECT_EQ(ShownTitle(main_window()), "VeskardVOL - m.vol - X: 305; Y: 47");
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  QTest::mouseMove(Extract()->viewport(), QPoint(7, 9));
  EXPECT_EQ(ShownTitle(main_window()), "VeskardVOL - m.vol - X: 7; Y: 9");
}

TEST_F(MapViewTest, ExtractionClicksHideAndRecordByFigureOrTile) {
  OpenGame(kMission);
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  Find<QCheckBox>("CheckBox2")->setChecked(true);  // record

  ClickMap({101, 51});  // tile 1; Poly: its figure holds tiles 0 and 1
  EXPECT_FALSE(Image(0)->isVisible());
  EXPECT_FALSE(Image(1)->isVisible());
  EXPECT_TRUE(Image(2)->isVisible());
  EXPECT_TRUE(ImageM(0)->isVisible());
  EXPECT_TRUE(ImageM(1)->isVisible());
  ASSERT_EQ(Find<QListWidget>("ListBox1")->count(), 1);
  EXPECT_EQ(Find<QListWidget>("ListBox1")->item(0)->text(), "0");

  Find<QRadioButton>("RadioButton2")->setChecked(true);  // Tile
  ClickMap({301, 41});
  ASSERT_EQ(Find<QListWidget>("ListBox2")->count(), 1);
  EXPECT_EQ(Find<QListWidget>("ListBox2")->item(0)->text(), "2");
  EXPECT_FALSE(Image(2)->isVisible());
  EXPECT_TRUE(ImageM(2)->isVisible());

  // With neither box ticked a click does nothing.
  Find<QCheckBox>("CheckBox1")->setChecked(false);
  Find<QCheckBox>("CheckBox2")->setChecked(false);
  ClickMap({2001, 1501});
  EXPECT_TRUE(Image(4)->isVisible());
  EXPECT_EQ(Find<QListWidget>("ListBox2")->count(), 1);

  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);  // Reset
  for (int n : {0, 1, 2, 4}) EXPECT_TRUE(Image(n)->isVisible()) << n;
  EXPECT_TRUE(ImageM(2)->isVisible());  // extraction copies stay
}

TEST_F(MapViewTest, RefreshRedrawsFromEditedCellsAndKeepsTheScrollPosition) {
  OpenGame(kMission);
  auto* grid = Find<QTableView>("StringGrid1");
  QAbstractItemModel* model = grid->model();
  EXPECT_FALSE(model->setData(model->index(0, 0), "110"));  // editing is off at start
  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  ASSERT_TRUE(model->setData(model->index(0, 0), "110"));
  ASSERT_TRUE(model->setData(model->index(0, 2), "9"));
  EXPECT_FALSE(model->setData(model->index(0, 7), "日本"));  // not in the code page
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_TRUE(dialogs_.Messages()[0].startsWith("The text \"日本\" has characters"));

  Map()->resize(300, 300);
  Map()->horizontalScrollBar()->setValue(50);
  QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton);
  EXPECT_TRUE(dialogs_.Errors().empty());
  EXPECT_EQ(Image(0)->Left(), 110);
  EXPECT_EQ(Image(0)->Width(), 9);
  EXPECT_EQ(Map()->horizontalScrollBar()->value(), 50);
  EXPECT_EQ(ImageM(0)->Left(), 10);  // the extraction copy keeps what the load gave it
  EXPECT_EQ(Shown({110 + 8, 20 + 0}), FixtureColour(0, 0, 1));  // tiled across the new width
}

TEST_F(MapViewTest, RefreshOfUnchangedCellsKeepsTheMapAsOpenedSaveANegativeShiftsStart) {
  // Tile 1 comes after tile 0 but has the smaller Object value (2 against 10), so it lies under
  // it; the RLE tile 2 (Object 6) lies between them, over tile 1 and under tile 0. Tile 3 has a
  // negative shift and a width other than its picture's: the load starts its tiling from the
  // picture's width (x = -2), the refresh from the tile's (x = -19).
  SaveBmp(game_, "H.BMP", DistinctPicture(4, 4, 3));
  OpenGame(
      "POLY \"A\",0,0,5,5,\n"
      "TILE 0, 0, 40, 40, 0, 0, 0, \"G.BMP\",\"   \"\n"
      "POLY \"B\",0,0,1,1,\n"
      "TILE 20, 20, 40, 40, 0, 0, 0, \"H.BMP\",\"   \"\n"
      "POLY \"C\",0,0,3,3,\n"
      "TILE 18, 30, 0, 30, -3, 0, 0, \"R.RLE\",\"X  \"\n"
      "TILE 100, 0, 21, 20, -2, 0, 0, \"G.BMP\",\"   \"\n");
  ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();
  Map()->resize(300, 200);
  // The stacking shows: tile 0 over tile 1, tile 2 over tile 1 only.
  ASSERT_EQ(Shown({30, 30}), FixtureColour(2, 2, 1));
  ASSERT_EQ(Shown({21, 45}), FixtureColour(3, 3, 2));  // R from x = 17, mirrored
  const QImage opened = Map()->viewport()->grab().toImage();

  QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton);
  ASSERT_TRUE(dialogs_.Errors().empty());
  const QImage refreshed = Map()->viewport()->grab().toImage();

  ASSERT_EQ(refreshed.size(), opened.size());
  const QRect shifted(100, 0, 21, 20);
  int changed_in_shifted = 0;
  for (int y = 0; y < opened.height(); ++y) {
    for (int x = 0; x < opened.width(); ++x) {
      if (opened.pixel(x, y) == refreshed.pixel(x, y)) continue;
      const QPoint map_point = Map()->mapToScene(QPoint(x, y)).toPoint();
      ASSERT_TRUE(shifted.contains(map_point)) << map_point.x() << "," << map_point.y();
      ++changed_in_shifted;
    }
  }
  EXPECT_GT(changed_in_shifted, 0);
  EXPECT_EQ(Shown({100, 0}), FixtureColour(3, 0, 1));  // tiled from x = -19, not -2
}

TEST_F(MapViewTest, ExportWritesEveryRowAsATileLine) {
  OpenGame(kMission);
  const QString out = game_.File("export.txt");
  dialogs_.Answer(Kind::kSave, out);
  QTest::mouseClick(Find<QPushButton>("Button5"), Qt::LeftButton);
  EXPECT_EQ(ReadAllBytes(out),
            "\tTILE  10, 20, 4, 4, 0, 0, 0, \"g.BMP\",\"   \"\r\n"
            "\tTILE  100, 50, 10, 6, 0, 0, 7, \"R.RLE\",\"X  \"\r\n"
            "\tTILE  300, 40, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\r\n"
            "\tTILE  5, 5, 4, 4, 0, 0, 0, \"-\",\"   \"\r\n"
            "\tTILE  2000, 1500, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\r\n");
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kExportFolder), game_.Path() + '/');
  EXPECT_TRUE(Find<LineMemo>("Memo1")->Text().startsWith("\tTILE  10, 20, 4, 4"));

  // Cancelling keeps the memo's new lines and writes nothing.
  QFile::remove(out);
  QTest::mouseClick(Find<QPushButton>("Button5"), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_EQ(Find<LineMemo>("Memo1")->Text().count('\n'), 4);
}

TEST_F(MapViewTest, AMissingPictureStopsTheLoadAtItsTile) {
  OpenGame(
      "POLY \"P0\",0,0,5,5,\n"
      "TILE 10, 20, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n"
      "TILE 30, 40, 0, 0, 0, 0, 0, \"NONE.BMP\",\"   \"\n"
      "TILE 50, 60, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n");
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_TRUE(dialogs_.Errors()[0].startsWith("Cannot open file \"" + game_.Path() +
                                              "/NONE.BMP\". No such file or directory"))
      << dialogs_.Errors()[0].toStdString();
  ASSERT_NE(Image(0), nullptr);
  EXPECT_EQ(Image(0)->Width(), 4);
  ASSERT_NE(Image(1), nullptr);  // the failing tile keeps an empty picture
  EXPECT_TRUE(Image(1)->Picture().isNull());
  EXPECT_EQ(Image(2), nullptr);
  EXPECT_EQ(Cell(2, 2), "0");
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(MapViewTest, SaveMissionRewritesOnlyTheEditedStatements) {
  OpenGame(kMission);
  const QString path = game_.File("m.vol");
  const std::string opened = ReadAllBytes(path);
  QAbstractItemModel* model = Find<QTableView>("StringGrid1")->model();
  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  ASSERT_TRUE(model->setData(model->index(1, 0), "123"));
  ASSERT_TRUE(model->setData(model->index(3, 6), "9"));
  QTest::keyClick(main_window(), Qt::Key_S, Qt::ControlModifier);

  std::string expected = Crlf(kMission);
  const auto replace = [&](const std::string& from, const std::string& to) {
    expected.replace(expected.find(from), from.size(), to);
  };
  // Only the edited fields change; every other field and the line's layout stay.
  replace("TILE 100, 50, 10, 6, 0, 0, 7, \"R.RLE\",\"X  \"",
          "TILE 123, 50, 10, 6, 0, 0, 7, \"R.RLE\",\"X  \"");
  replace("TILE 5, 5, 4, 4, 0, 0, 0, \"-\",\"   \"", "TILE 5, 5, 4, 4, 0, 0, 9, \"-\",\"   \"");
  EXPECT_EQ(ReadAllBytes(path), expected);
  EXPECT_EQ(ReadAllBytes(path + ".bak"), opened);
  // Said in the status bar: a save asks for no extra keystroke.
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(main_window()->StatusText(),
            "The mission is saved; the previous file is kept as m.vol.bak.");
  // The TILE lines box shows the lines as the file now holds them.
  auto* memo = Find<LineMemo>("Memo1");
  ASSERT_EQ(memo->LineCount(), 5);
  EXPECT_EQ(memo->Line(1), "TILE 123, 50, 10, 6, 0, 0, 7, \"R.RLE\",\"X  \"");
  EXPECT_EQ(memo->Line(3), "TILE 5, 5, 4, 4, 0, 0, 9, \"-\",\"   \"");

  // A second save builds on the first; a file changed behind the editor's back is refused.
  ASSERT_TRUE(model->setData(model->index(0, 1), "21"));
  QTest::mouseClick(Find<QPushButton>("SaveMission"), Qt::LeftButton);
  // The sizes the picture load filled in are not edits: their 0s ("the picture's own size") stay.
  replace("TILE 10, 20, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"",
          "TILE 10, 21, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"");
  EXPECT_EQ(ReadAllBytes(path), expected);
  EXPECT_TRUE(dialogs_.Errors().empty());
  // Undo and redo of cell edits (Ctrl+Z, Ctrl+Shift+Z) never touch the file already written.
  QTest::keyClick(main_window(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(model->index(0, 1).data().toString(), "20");
  QTest::keyClick(main_window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(model->index(0, 1).data().toString(), "21");
  EXPECT_EQ(ReadAllBytes(path), expected);
  EXPECT_EQ(memo->Line(0), "TILE 10, 21, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"");
  // A file changed behind the editor's back is not written unless the user says so.
  ASSERT_TRUE(model->setData(model->index(0, 1), "22"));
  game_.Write("m.vol", "POLY \"other\"\r\n");
  QTest::mouseClick(Find<QPushButton>("SaveMission"), Qt::LeftButton);
  EXPECT_TRUE(dialogs_.Errors().empty());
  ASSERT_TRUE(dialogs_.Last(ScriptedDialogs::Kind::kChoice));
  EXPECT_EQ(ReadAllBytes(path), "POLY \"other\"\r\n");
}

TEST_F(MapViewTest, CtrlAActsInTheFocusedControlOnly) {
  OpenGame(kMission);
  QApplication::setActiveWindow(main_window());
  auto* memo = Find<LineMemo>("Memo1");
  auto* grid = Find<QTableView>("StringGrid1");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(memo->SelectedText().isEmpty());
  // In a cell being edited Ctrl+A selects the cell's text.
  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  const QModelIndex file_cell = grid->model()->index(0, 7);
  grid->setCurrentIndex(file_cell);
  grid->edit(file_cell);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->deselect();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor->selectedText(), "g.BMP");
  EXPECT_TRUE(memo->SelectedText().isEmpty());
  grid->setFocus();

  QLineEdit* language = Find<QComboBox>("ComboBox1")->lineEdit();
  language->setFocus();
  language->deselect();
  QTest::keyClick(language, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(language->selectedText(), "English");
  EXPECT_TRUE(memo->SelectedText().isEmpty());

  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(memo->SelectedText().startsWith("TILE 10, 20"));
}

}  // namespace
}  // namespace vesk::test
