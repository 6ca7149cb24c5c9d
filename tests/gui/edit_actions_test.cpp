// Editing the map from the main window: duplicate, delete, copy and paste, add a tile, a figure's
// fields, and objects put into the mission, each driven by its keys and saved as the expected
// splice of the file.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include "compose/compose_window.h"
#include "formats/bmp_file.h"
#include "gui/map_fixture.h"
#include "gui/pointer.h"
#include "mission/tile_table.h"

namespace vesk::test {
namespace {

// Tests open a mission in the main window, click grid rows and send keys, then read the outcome
// from the grid, the document, the undo stack and the saved m.vol. Order matters: OpenForEditing
// gives the grid the focus that keys need, ClickRows sets the selection and current row the
// actions work from, and PointAt sets where pasted or added tiles land. Answers are queued in
// dialogs_ before the key or click that raises the dialog. Rows are counted in two ways: ClickRows
// and SelectedRows start at 0 for tile 0, while Cell and GridRowCount take in the header, so tile
// 0 is Cell(1, ...) and five tiles count as 6.
class EditActionsTest : public MapViewTest {
 protected:
  void OpenForEditing(const char* mission = kMission) {
    OpenGame(mission);
    // Ticks table editing, without which the editing keys change nothing.
    Find<QCheckBox>("CheckBox3")->click();
    main_window()->activateWindow();
    // Shortcuts fire in the active window, so the keys must wait for activation. A failed ASSERT
    // returns from this helper alone; the calling test still runs on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_window()));
    Grid()->setFocus();
  }
  QTableView* Grid() { return Find<QTableView>("StringGrid1"); }
  // Clicks the rows (from 0: tile n) as the user does, the first plainly, the others with Ctrl.
  void ClickRows(std::initializer_list<int> rows) {
    // Empty for the first click, which so replaces the old selection. The later clicks toggle with
    // Ctrl, so a row listed twice would end up unselected.
    Qt::KeyboardModifiers modifiers;
    for (const int row : rows) {
      const QRect cell = Grid()->visualRect(Grid()->model()->index(row, kColY));
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, modifiers, cell.center());
      modifiers = Qt::ControlModifier;
    }
  }
  std::vector<int> SelectedRows() {
    std::vector<int> rows;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows())
      rows.push_back(index.row());
    // The selection model promises no order for its rows; sorting lets the tests compare with a
    // plain ascending list.
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Grid(), static_cast<Qt::Key>(key), modifiers);
  }
  void Undo() { QTest::keyClick(main_window(), Qt::Key_Z, Qt::ControlModifier); }
  void Redo() {
    QTest::keyClick(main_window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  }
  void Save() { QTest::keyClick(main_window(), Qt::Key_S, Qt::ControlModifier); }
  // Takes map coordinates and turns them into viewport ones, so a test names the same point
  // whatever the scroll or zoom.
  void PointAt(QPoint map_point) {
    pointer_.Send(Map()->viewport(), QEvent::MouseMove, Map()->mapFromScene(QPointF(map_point)));
  }
  // Writes the file anew on each call, and a save error fails the test without stopping it, so the
  // bytes compared afterwards may then be the old ones.
  std::string Saved() {
    Save();
    EXPECT_TRUE(dialogs_.Errors().empty());
    return ReadAllBytes(game_.File("m.vol"));
  }
  // The stack's count includes undone steps: after one edit and its undo it is still 1.
  int Steps() { return main_window()->findChild<QUndoStack*>()->count(); }

  Pointer pointer_;
};

// The mission's lines as the fixture writes them, CR LF ended.
std::string Lines(std::initializer_list<const char*> lines) {
  // The last line gets its CR LF too, matching a file that ends with a line break.
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\r\n";
  return out;
}

// Z 5 and h 5 add up to the 10 that the Object column shows for this figure's tiles; P1 below
// gives 1 + 0 = 1.
constexpr const char* kP0 = "POLY \"P0\",0,0,5,5,";
// Spacing and the case of the file name are part of the expected bytes, since an edit must leave
// untouched statements as they were.
constexpr const char* kTile0 = "TILE 10, 20, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"";
constexpr const char* kTile1 = "TILE 100, 50, 10, 6, 0, 0, 7, \"R.RLE\",\"X  \"";
constexpr const char* kP1 = "POLY \"P1\",0,0,1,0,";
constexpr const char* kTile2 = "TILE 300, 40, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"";
constexpr const char* kTile3 = "TILE 5, 5, 4, 4, 0, 0, 0, \"-\",\"   \"";
constexpr const char* kTile4 = "TILE 2000, 1500, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"";

TEST_F(EditActionsTest, DuplicateCopiesEachTileAfterItselfAndSelectsTheCopies) {
  OpenForEditing();
  ClickRows({0, 2});
  Key(Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(GridRowCount(), 8);
  // A copy is shifted by 16 both ways: tile 0 at 10, 20 gives 26, 36. It takes grid row 2 and
  // pushes the others down, so the copy of tile 2 stands in row 5 with X 300 + 16 = 316.
  EXPECT_EQ(Cell(2, kColX), "26");
  EXPECT_EQ(Cell(2, kColY), "36");
  EXPECT_EQ(Cell(5, kColX), "316");
  EXPECT_EQ(Cell(5, kColObject), Cell(4, kColObject));
  EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 4}));
  // Two tiles are duplicated in one undo step, so a single undo takes both copies away.
  EXPECT_EQ(Steps(), 1);
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());

  Undo();
  EXPECT_EQ(GridRowCount(), 6);
  // Undoing back to the state that was opened clears the unsaved mark.
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  Redo();
  EXPECT_EQ(Cell(5, kColY), "56");
  // The copies keep the statements' bytes, their 0 sizes too.
  EXPECT_EQ(Saved(),
            Lines({kP0, kTile0, "TILE 26, 36, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"", kTile1, kP1,
                   kTile2, "TILE 316, 56, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"", kTile3, kTile4}));
}

TEST_F(EditActionsTest, DeleteAsksOnceForAFigureWhoseTilesAreAllSelected) {
  OpenForEditing();
  // Some of a figure's tiles: no question.
  ClickRows({0, 3});
  Key(Qt::Key_Delete);
  EXPECT_FALSE(dialogs_.Last(Kind::kChoice));
  EXPECT_EQ(GridRowCount(), 4);
  Undo();
  ASSERT_EQ(GridRowCount(), 6);

  // Every tile of P1: the question; closed, nothing goes.
  ClickRows({2, 3, 4});
  Key(Qt::Key_Delete);
  ASSERT_TRUE(dialogs_.Last(Kind::kChoice));
  EXPECT_EQ(dialogs_.Last(Kind::kChoice)->text,
            "Delete the figures (\"P1\") with their POLY, POINT, RADIO and EXTRAINFO lines and "
            "their tiles?");
  EXPECT_EQ(dialogs_.Last(Kind::kChoice)->filter, "Delete the figures|Only the tiles|Cancel");
  EXPECT_EQ(GridRowCount(), 6);
  // The closed question pushed nothing; the one step counted is the first deletion, undone but
  // still on the stack.
  EXPECT_EQ(Steps(), 1);

  dialogs_.Answer(Kind::kChoice, "Only the tiles");
  ClickRows({2, 3, 4});
  Key(Qt::Key_Delete);
  EXPECT_EQ(GridRowCount(), 3);
  // P1 stays in the document as a figure without tiles.
  EXPECT_EQ(main_window()->Document().polys.size(), 2u);
  Undo();

  dialogs_.Answer(Kind::kChoice, "Delete the figures");
  ClickRows({2, 3, 4});
  Key(Qt::Key_Delete);
  EXPECT_EQ(main_window()->Document().polys.size(), 1u);
  EXPECT_EQ(Steps(), 1);  // each push after an undo takes the undone step's place
  EXPECT_EQ(Saved(), Lines({kP0, kTile0, kTile1}));
  EXPECT_EQ(dialogs_.Unused(), 0u);
}

TEST_F(EditActionsTest, CopyAndPasteMoveTheTileLinesToThePointer) {
  OpenForEditing();
  ClickRows({1});
  Key(Qt::Key_C, Qt::ControlModifier);
  // The copied text is the statement as it stands in the file, with its line end.
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(kTile1) + "\r\n");

  // Pasted under the current row's POLY, after its last tile, the first at the pointer.
  QApplication::clipboard()->setText(QString::fromLatin1(kTile1) + "\nPOINT 1\n" +
                                     QString::fromLatin1(kTile0));
  PointAt({400, 300});
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(GridRowCount(), 8);
  EXPECT_EQ(Cell(3, kColX), "400");
  EXPECT_EQ(Cell(3, kColY), "300");
  // The tiles keep their distance from each other. The first moves from 100, 50 to 400, 300, a
  // shift of 300, 250, which takes the second from 10, 20 to 310, 270.
  EXPECT_EQ(Cell(4, kColX), "310");
  EXPECT_EQ(Cell(4, kColObject), "10");
  EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));
  EXPECT_EQ(main_window()->StatusText(), "Tiles pasted: 2.");

  // Text without a TILE line pastes nothing and says so.
  QApplication::clipboard()->setText(QStringLiteral("POLY \"X\",1,2,3,4,5\nhello"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(main_window()->StatusText(), "The clipboard holds no TILE line: nothing is pasted.");
  EXPECT_EQ(GridRowCount(), 8);
  // The refused paste adds no undo step.
  EXPECT_EQ(Steps(), 1);

  EXPECT_EQ(Saved(), Lines({kP0, kTile0, kTile1, "TILE 400, 300, 10, 6, 0, 0, 7, \"R.RLE\",\"X  \"",
                            "TILE 310, 270, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"", kP1, kTile2, kTile3,
                            kTile4}));
}

TEST_F(EditActionsTest, AddATileTakesAPictureOfTheGameFolder) {
  SaveBmp(game_, "houses/A.BMP", DistinctPicture(4, 4, 3));
  OpenForEditing();
  // Tile 2 makes P1 the current figure, so the new tile goes after P1's last tile, in grid row 6,
  // with P1's Object value 1.
  ClickRows({2});
  PointAt({70, 80});
  dialogs_.Answer(Kind::kOpenPicture, game_.File("houses/A.BMP"));
  Key(Qt::Key_Insert);
  ASSERT_EQ(GridRowCount(), 7);
  EXPECT_EQ(Cell(6, kColX), "70");
  EXPECT_EQ(Cell(6, kColWidth), "0");
  // The name is stored relative to the game folder, with the backslash of mission files.
  EXPECT_EQ(Cell(6, kColFile), "houses\\A.BMP");
  EXPECT_EQ(Cell(6, kColMirror), "   ");
  EXPECT_EQ(Cell(6, kColObject), "1");
  EXPECT_EQ(dialogs_.Last(Kind::kOpenPicture)->start_folder, game_.Path());

  // A picture with its mask beside it is an RLE tile, picked as the picture or as the mask.
  const std::pair<const char*, const char*> rle[] = {{"r.bmp", "r.RLE"}, {"R.MASK.BMP", "R.RLE"}};
  for (const auto& [picked, file] : rle) {
    dialogs_.Answer(Kind::kOpenPicture, game_.File(picked));
    Key(Qt::Key_Insert);
    EXPECT_EQ(Cell(7, kColFile), file);
    EXPECT_EQ(Cell(7, kColFormat), "RLE");
    // Takes the RLE tile out again, so the next round also finds its tile in row 7 and the final
    // save holds just the first added tile.
    Undo();
  }

  // A picture outside the game folder is refused.
  TempFolder elsewhere;
  SaveBmp(elsewhere, "B.BMP", DistinctPicture(4, 4, 3));
  dialogs_.Answer(Kind::kOpenPicture, elsewhere.File("B.BMP"));
  Key(Qt::Key_Insert);
  EXPECT_EQ(dialogs_.Messages().back(),
            "The picture " + elsewhere.File("B.BMP") +
                " is not in the game folder: a tile can take its pictures only from there.");
  EXPECT_EQ(GridRowCount(), 7);
  EXPECT_EQ(Saved(), Lines({kP0, kTile0, kTile1, kP1, kTile2, kTile3, kTile4,
                            "TILE  70, 80, 0, 0, 0, 0, 0, \"houses\\A.BMP\",\"   \""}));
}

TEST_F(EditActionsTest, AFiguresZAndHRestackItsTilesAtOnce) {
  OpenForEditing();
  ClickRows({0});
  // P0 (Object value 10) lies over P1 (1).
  EXPECT_GT(Image(0)->zValue(), Image(2)->zValue());
  auto* z = Find<QLineEdit>("FigureZ");
  auto* h = Find<QLineEdit>("FigureH");
  EXPECT_EQ(Find<QLineEdit>("FigureName")->text(), "P0");
  EXPECT_EQ(z->text(), "5");
  // Return commits a field, so Z and h make one undo step each. With both at 0, P0's sum 0 falls
  // below P1's 1 and its tiles go underneath.
  for (QLineEdit* field : {z, h}) {
    field->selectAll();
    QTest::keyClicks(field, "0");
    QTest::keyClick(field, Qt::Key_Return);
  }
  EXPECT_EQ(Cell(1, kColObject), "0");
  EXPECT_EQ(Cell(2, kColObject), "0");
  EXPECT_LT(Image(0)->zValue(), Image(2)->zValue());
  EXPECT_EQ(Steps(), 2);
  Undo();
  Undo();
  EXPECT_EQ(Cell(1, kColObject), "10");
  EXPECT_GT(Image(0)->zValue(), Image(2)->zValue());
  // Redoes the Z step alone, hence the saved 0,5: the new Z beside the old h.
  Redo();
  EXPECT_EQ(Saved(), Lines({"POLY \"P0\",0,0,0,5,", kTile0, kTile1, kP1, kTile2, kTile3, kTile4}));
}

TEST_F(EditActionsTest, InsertIntoMissionAppendsTheComposedCodeNumberedAroundTheMissionsNames) {
  TempFolder packages;
  packages.Write("house.txt", Crlf(";100,50,5\nTILE 110, 60, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\n"
                                   "POLY \"HOUSE!\",120,80,5,30,0,2 ;x\n"
                                   "TILE 120, 70, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n"));
  packages.Write("house.bmp", BmpBytes(DistinctPicture(8, 8, 4)));
  // HOUSE01 is already taken, so the numbers given for HOUSE! must begin at 02.
  const std::string mission = std::string(kMission) + "POLY \"HOUSE01\",0,0,0,0,\n";
  OpenForEditing(mission.c_str());
  compose()->show();
  // The same package is loaded twice, to show that two copies in one composition get different
  // names.
  for (int i = 0; i < 2; ++i) {
    dialogs_.Answer(Kind::kOpen, packages.File("house.txt"));
    QTest::mouseClick(compose()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  }
  QTest::mouseClick(compose()->findChild<QPushButton*>("InsertIntoMission"), Qt::LeftButton);
  EXPECT_TRUE(dialogs_.Messages().empty());
  // Held by reference and read again after the later insertion, where the same doc must show the
  // sixth POLY.
  const MissionDocument& doc = main_window()->Document();
  ASSERT_EQ(doc.polys.size(), 5u);
  EXPECT_EQ(doc.polys[3].name, "HOUSE02");
  EXPECT_EQ(doc.polys[4].name, "HOUSE03");
  // Its tiles are selected: the two single tiles, then one tile of each POLY.
  EXPECT_EQ(SelectedRows(), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(main_window()->StatusText(), "Put into the mission: 2 POLY, 4 tiles.");
  EXPECT_EQ(
      Saved(),
      Lines({kP0, kTile0, kTile1, kP1, kTile2, kTile3, kTile4, "POLY \"HOUSE01\",0,0,0,0,",
             "TILE  10,10, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"",
             "TILE  10,10, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"", "POLY \"HOUSE02\",20,-4,0,30,0,2 ;x",
             "TILE  20,20, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"", "POLY \"HOUSE03\",20,-4,0,30,0,2 ;x",
             "TILE  20,20, 0, 0, 0, 0, 0, \"G.BMP\",\"   \""}));

  // An object package placed at the pointer; one that cannot be read changes nothing.
  PointAt({500, 600});
  // Picking the package's picture instead of its text loads the package just the same.
  dialogs_.Answer(Kind::kOpen, packages.File("house.bmp"));
  Find<QAction>("InsertPackageAction")->trigger();
  ASSERT_EQ(doc.polys.size(), 6u);
  EXPECT_EQ(doc.polys[5].name, "HOUSE04");
  // The package's tile lies 20 right of its origin, 120 - 100, so with the pointer at 500 its X is
  // 520.
  EXPECT_EQ(Cell(GridRowCount() - 1, kColX), "520");
  dialogs_.Answer(Kind::kOpen, packages.File("gone.txt"));
  Find<QAction>("InsertPackageAction")->trigger();
  EXPECT_TRUE(dialogs_.Messages().back().startsWith(
      "The object package was not read; the mission is unchanged: Cannot open file"));
  EXPECT_TRUE(dialogs_.Messages().back().contains("gone.TXT"));
  EXPECT_EQ(doc.polys.size(), 6u);
  // The composed code and the placed package are one step each; the unreadable package adds none.
  EXPECT_EQ(Steps(), 2);
}

TEST_F(EditActionsTest, AMissionOpenedShortOfAConversionErrorTakesNothingIn) {
  OpenForEditing(
      "POLY \"A\",0,0,5,5,\nTILE 1, 2, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\nTILE x, 2, 0, 0, 0, 0, "
      "0, \"G.BMP\",\"   \"\n");
  // The x in the third line is no number, so the open must have reported an error before the
  // refusals below mean anything.
  ASSERT_FALSE(dialogs_.Errors().empty());
  QApplication::clipboard()->setText(QString::fromLatin1(kTile0));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialogs_.Messages().back(),
            "The mission is not open whole: its open stopped at line 3 of the file. Nothing can "
            "be put into it until it opens whole.");
  Key(Qt::Key_Insert);
  // Insert is refused with a message of its own, as paste was, and no step is pushed.
  EXPECT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(main_window()->Document().tiles.size(), 2u);
}

// Insert into mission asks for an open mission and for table editing, and changes nothing without.
TEST_F(EditActionsTest, InsertIntoMissionWaitsForAMissionAndTableEditing) {
  Start();
  compose()->show();
  auto* insert = compose()->findChild<QPushButton*>("InsertIntoMission");
  QTest::mouseClick(insert, Qt::LeftButton);
  // With neither a mission nor table editing, the missing mission is reported first.
  EXPECT_EQ(dialogs_.Messages().back(), "No mission is open.");
  OpenMission(game_.Path(), game_.Write("m.vol", Crlf(kMission)));
  QTest::mouseClick(insert, Qt::LeftButton);
  EXPECT_EQ(dialogs_.Messages().back(),
            "Tick \"table editing\" in the main window to change the mission.");
  Find<QCheckBox>("CheckBox3")->click();
  // An empty composition puts nothing in.
  QTest::mouseClick(insert, Qt::LeftButton);
  // Still the two earlier refusals: an empty composition is passed over without a message.
  EXPECT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_EQ(Steps(), 0);
  // The fixture's two POLY and five TILE lines, unchanged.
  EXPECT_EQ(main_window()->Document().lines.size(), 7u);
}

// With table editing off, the keys change nothing.
TEST_F(EditActionsTest, TheActionsWaitForTableEditing) {
  // Opens without OpenForEditing, which would tick table editing, but still activates the window
  // and focuses the grid, so that the keys fail for the right reason.
  OpenGame(kMission);
  main_window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_window()));
  Grid()->setFocus();
  ClickRows({0});
  Key(Qt::Key_D, Qt::ControlModifier);
  Key(Qt::Key_Delete);
  EXPECT_EQ(GridRowCount(), 6);
  EXPECT_FALSE(Find<QAction>("DuplicateAction")->isEnabled());
  EXPECT_FALSE(Find<QWidget>("FigurePanel")->isEnabled());
}

}  // namespace
}  // namespace vesk::test
