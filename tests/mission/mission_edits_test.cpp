/*
 * Runs the mission's edit commands on real files and checks the document, the table and the saved
 * bytes after them. Opened from a scratch folder, a mission takes commands through its undo stack,
 * which runs each one as it is pushed, and snapshots taken before and after show that undo and
 * redo lead back to the same states. The parameterised suite holds whole actions with the file
 * they must produce; the tests after it cover ranges, refusals, places of insertion, table signals
 * and an action that breaks off. Tile numbers count from 0, while a tile's table row is its number
 * plus one.
 */
#include "mission/mission_edits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "mission/commands/duplicate_tiles.h"
#include "mission/commands/edit_poly_fields.h"
#include "mission/commands/insert_statements.h"
#include "mission/commands/mission_transaction.h"
#include "mission/commands/remove_figures.h"
#include "mission/commands/remove_tiles.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;

// Two figures: the first with its POINT, RADIO and EXTRAINFO lines, a remark and two tiles (one
// indented, one in hexadecimal), the second with one tile; LF and CR LF line ends and an empty
// line.
constexpr std::string_view kMission =
    "POLY \"A\",1,2,3,7,0\r\n"
    "POINT 1,2\r\n"
    "RADIO 5\r\n"
    "EXTRAINFO 1\r\n"
    "; the well\r\n"
    "  TILE 10, 20, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
    "\n"
    "TILE $10, 4, 30, 0, 0, 0, 0, \"B.RLE\",\"X  \"\n"
    "POLY \"B\",1,2,3,8,0\r\n"
    "TILEID 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n";

// The three calls build on each other: the index is made from the lines read, and the table from
// the index. The bytes go through a file on disk because Save later rewrites that file.
void Open(OpenedMission& mission, const TempFolder& folder, std::string_view bytes = kMission) {
  mission.ReadFile(folder.Write("m.vol", bytes));
  mission.Index();
  mission.FillTable();
}

// The lines, the tile index and rows and the identities, for "undone to what it was".
struct State {
  // Copies the lines into strings of its own, so that the snapshot still holds the old text after
  // the mission has changed.
  explicit State(const OpenedMission& mission) {
    for (const std::string_view line : mission.Indexed().lines) lines.emplace_back(line);
    for (const TATile& tile : mission.Indexed().tiles) tiles.push_back({tile.line, tile.poly});
    rows = mission.Table().Rows();
    // Counts by the vector filled just above, so this loop has to stay behind it.
    for (int32_t t = 0; t < static_cast<int32_t>(tiles.size()); ++t)
      ids.push_back(mission.TileId(t));
    // The offset keeps figure identities apart from tile identities in the one list: the two
    // figures of the mission above come out as 1000 and 1001.
    for (int32_t p = 0; p < static_cast<int32_t>(mission.Indexed().polys.size()); ++p)
      ids.push_back(1000 + mission.PolyId(p));
  }
  // Compares all four lists, order included. Which rows are marked as edited is not part of a
  // State; a test that cares has to compare EditedRows as well.
  bool operator==(const State&) const = default;
  std::vector<std::string> lines;
  std::vector<std::pair<int32_t, int32_t>> tiles;
  std::vector<TileRow> rows;
  // Identities stay with a tile or figure while its number shifts, so an undo that restored the
  // text under new identities would still compare unequal.
  std::vector<StatementId> ids;
};

// Each action on the mission above: the file Save writes after it (every other byte kept), then
// undo gives the mission and, saved, the file back, and redo the action's state again.
struct EditCase {
  // Becomes the end of the test's name, so googletest needs it unique and free of blanks and
  // punctuation.
  const char* name;
  // Has to leave exactly one step on the undo stack, since the test undoes once. It may also check
  // the mission right after its push, before anything is undone.
  std::function<void(OpenedMission&)> act;
  std::string saved;
};

class MissionEditsTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(MissionEditsTest, SaveWritesTheSpliceAndUndoGivesEverythingBack) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  const State opened(mission);
  GetParam().act(mission);
  // With more than one step, the single undo below would not reach the opened state, so the test
  // stops here.
  ASSERT_EQ(mission.UndoStack().count(), 1);
  const State done(mission);
  EXPECT_TRUE(mission.IsModified());
  // Undone, the mission is the file's again; redone, the action's.
  mission.UndoStack().undo();
  EXPECT_EQ(State(mission), opened);
  // Undoing back to the opened state must also clear the modified mark, not just restore the text.
  EXPECT_FALSE(mission.IsModified());
  mission.UndoStack().redo();
  EXPECT_EQ(State(mission), done);
  // Saves the redone state, so the byte comparison covers what redo rebuilt and not only the first
  // run.
  ASSERT_TRUE(mission.Save());
  EXPECT_EQ(ReadFileBytes(mission.Path()), GetParam().saved);
  // Read back, the file gives the document's lines and index.
  OpenedMission again;
  again.ReadFile(mission.Path());
  again.Index();
  again.FillTable();
  // Lines, tiles and rows are compared one by one because identities may differ: once figure 0 is
  // deleted, the remaining figure keeps identity 1, but a fresh open numbers it 0.
  EXPECT_EQ(State(again).lines, done.lines);
  EXPECT_EQ(State(again).tiles, done.tiles);
  EXPECT_EQ(State(again).rows, done.rows);
}

// Lets a tile list stand inside the EXPECT macros: the preprocessor would split a bare {2, 4} at
// its comma, while the call's parentheses hold it together.
std::vector<int32_t> Tiles(std::initializer_list<int32_t> tiles) { return tiles; }

INSTANTIATE_TEST_SUITE_P(
    Actions, MissionEditsTest,
    ::testing::Values(
        EditCase{"DuplicateKeepsTheStatementsBytesAndMovesXAndY",
                 [](OpenedMission& m) {
                   // Tile 1 is at $10, 4, that is 16, 4, so its copy is at 32, 20 and is written
                   // in decimal. The copy ends in CR LF although its original ends in LF, because
                   // an inserted line takes the line end of the line it is put in front of, here
                   // the second POLY.
                   m.UndoStack().push(new DuplicateTiles(m, Tiles({1, 2}), 16, 16));
                   // Each copy right after its tile, its row moved, the same POLY.
                   EXPECT_EQ(m.Table().Cell(3, kColX), "32");
                   EXPECT_EQ(m.Table().Cell(3, kColY), "20");
                   // The first copy pushed tile 2 on to number 3, so the second copy is tile 4 in
                   // row 5, with X 5 + 16 = 21.
                   EXPECT_EQ(m.Table().Cell(5, kColX), "21");
                   EXPECT_EQ(m.Indexed().tiles[4].poly, 1);
                   // The Object value is the sum of the third and fourth numbers of the tile's
                   // POLY: 3 + 8 = 11 for the second figure, 3 + 7 = 10 for the first.
                   EXPECT_EQ(m.Table().Cell(5, kColObject), "11");
                   EXPECT_NE(m.TileId(2), m.TileId(1));
                   // Each earlier copy shifts the later ones by one more place: 1 + 1 = 2 for the
                   // first, 2 + 2 = 4 for the second.
                   EXPECT_EQ(DuplicateTiles::CopiesOf(Tiles({1, 2})), Tiles({2, 4}));
                 },
                 "POLY \"A\",1,2,3,7,0\r\n"
                 "POINT 1,2\r\n"
                 "RADIO 5\r\n"
                 "EXTRAINFO 1\r\n"
                 "; the well\r\n"
                 "  TILE 10, 20, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
                 "\n"
                 "TILE $10, 4, 30, 0, 0, 0, 0, \"B.RLE\",\"X  \"\n"
                 "TILE 32, 20, 30, 0, 0, 0, 0, \"B.RLE\",\"X  \"\r\n"
                 "POLY \"B\",1,2,3,8,0\r\n"
                 "TILEID 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"
                 "TILEID 21, 22, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"},
        EditCase{"DeleteOfAFigureTakesItsStatementsAndLeavesItsRemark",
                 [](OpenedMission& m) {
                   // Takes figure 0 with its own tiles and, in the same step, tile 2, which
                   // belongs to the other figure. That is why the second POLY is left without
                   // tiles.
                   m.UndoStack().push(new RemoveFigures(m, {0}, Tiles({2})));
                   EXPECT_TRUE(m.Indexed().tiles.empty());
                   EXPECT_EQ(m.Indexed().polys.size(), 1u);
                   // The second figure is now number 0 but keeps the identity it was opened with.
                   EXPECT_EQ(m.PolyId(0), 1u);
                 },
                 "; the well\r\n"
                 "\n"
                 "POLY \"B\",1,2,3,8,0\r\n"},
        EditCase{"DeleteOfTilesAnywhere",
                 [](OpenedMission& m) {
                   // The two tiles lie in different figures, with lines between them that must
                   // stay.
                   m.UndoStack().push(new RemoveTiles(m, Tiles({0, 2})));
                 },
                 "POLY \"A\",1,2,3,7,0\r\n"
                 "POINT 1,2\r\n"
                 "RADIO 5\r\n"
                 "EXTRAINFO 1\r\n"
                 "; the well\r\n"
                 "\n"
                 "TILE $10, 4, 30, 0, 0, 0, 0, \"B.RLE\",\"X  \"\n"
                 "POLY \"B\",1,2,3,8,0\r\n"},
        EditCase{"PastedTilesGoAtTheEndOfTheFiguresTilesWithItsObjectValue",
                 [](OpenedMission& m) {
                   const int32_t at = LineAfterTilesOf(m.Indexed(), 0);
                   m.UndoStack().push(new InsertStatements(
                       m, at,
                       MovedToPoint(TileStatementsIn("junk\nTILE 1, 1, 0, 0, 0, 0, 0, "
                                                     "\"N.BMP\",\"   \"\r\n\tTILE 3,  5, 0, 0, 0, "
                                                     "0, 0, \"M.BMP\",\"   \""),
                                    100, 200)));
                   // The line of junk is dropped, and both statements move by the same distance:
                   // 1, 1 goes to 100, 200, which is +99 and +199, so 3, 5 goes to 102, 204. The
                   // double blank before the second Y stays.
                   EXPECT_EQ(m.Indexed().tiles[2].poly, 0);
                   EXPECT_EQ(m.Table().Cell(3, kColObject), "10");
                   EXPECT_EQ(m.Table().Cell(4, kColY), "204");
                 },
                 "POLY \"A\",1,2,3,7,0\r\n"
                 "POINT 1,2\r\n"
                 "RADIO 5\r\n"
                 "EXTRAINFO 1\r\n"
                 "; the well\r\n"
                 "  TILE 10, 20, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
                 "\n"
                 "TILE $10, 4, 30, 0, 0, 0, 0, \"B.RLE\",\"X  \"\n"
                 "TILE 100, 200, 0, 0, 0, 0, 0, \"N.BMP\",\"   \"\r\n"
                 "TILE 102,  204, 0, 0, 0, 0, 0, \"M.BMP\",\"   \"\r\n"
                 "POLY \"B\",1,2,3,8,0\r\n"
                 "TILEID 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"},
        EditCase{"CodeAppendedAtTheEnd",
                 [](OpenedMission& m) {
                   // Line -1 means the end of the file. The empty string adds no line, and the tab
                   // in front of the first statement is not written.
                   m.UndoStack().push(
                       new InsertStatements(m, -1,
                                            {"\tTILE  7,8, 0, 0, 0, 0, 0, \"S.BMP\",\"   \"", "",
                                             "POLY \"W01\",1,2,20,5,0", "POINT 0,0",
                                             "TILE 1, 2, 0, 0, 0, 0, 0, "
                                             "\"W.BMP\",\"   \""}));
                   // The single tile belongs to the mission's last figure, the new tile to the
                   // new one.
                   EXPECT_EQ(m.Table().Cell(4, kColObject), "11");
                   EXPECT_EQ(m.Table().Cell(5, kColObject), "25");
                   EXPECT_EQ(m.Indexed().polys[2].name, "W01");
                 },
                 std::string(kMission) + "TILE  7,8, 0, 0, 0, 0, 0, \"S.BMP\",\"   \"\r\n"
                                         "POLY \"W01\",1,2,20,5,0\r\n"
                                         "POINT 0,0\r\n"
                                         "TILE 1, 2, 0, 0, 0, 0, 0, \"W.BMP\",\"   \"\r\n"},
        EditCase{
            "AFiguresFieldsRestackItsTiles",
            [](OpenedMission& m) {
              m.UndoStack().push(new EditPolyFields(m, 0, PolyFields{"HOUSE", 40, 50, 60, 70}));
              // Both tiles of the figure get 60 + 70 = 130, while the other figure's tile keeps
              // 11. The last number of the POLY line is no part of the fields and stays 0.
              EXPECT_EQ(m.Table().Cell(1, kColObject), "130");
              EXPECT_EQ(m.Table().Cell(2, kColObject), "130");
              EXPECT_EQ(m.Table().Cell(3, kColObject), "11");
              EXPECT_EQ(m.PolyId(0), 0u);
              EXPECT_EQ(m.Indexed().polys[0].name, "HOUSE");
            },
            "POLY \"HOUSE\",40,50,60,70,0\r\n"
            "POINT 1,2\r\n"
            "RADIO 5\r\n"
            "EXTRAINFO 1\r\n"
            "; the well\r\n"
            "  TILE 10, 20, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
            "\n"
            "TILE $10, 4, 30, 0, 0, 0, 0, \"B.RLE\",\"X  \"\n"
            "POLY \"B\",1,2,3,8,0\r\n"
            "TILEID 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MissionEditsRulesTest, ACopyTakesTheRowsEditsAndStopsAtTheRange) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder,
       "POLY \"A\",1,2,3,7,0\nTILE 2147483640, -5, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\n");
  // The edit is in the table's row; TileStatementNow puts it into the statement's fifth number and
  // leaves the other fields' text as it was.
  mission.EditCell(1, kColShiftLeft, "3");
  EXPECT_EQ(TileStatementNow(mission, 0), "TILE 2147483640, -5, 0, 0, 3, 0, 0, \"A.BMP\",\"   \"");
  // X has only 7 left before the largest 32-bit value, so 2147483640 + 16 stops at 2147483647
  // instead of wrapping round. Y is not near the limit and becomes -5 + 16 = 11.
  mission.UndoStack().push(new DuplicateTiles(mission, {0}, 16, 16));
  EXPECT_EQ(mission.Indexed().lines[2], "TILE 2147483647, 11, 0, 0, 3, 0, 0, \"A.BMP\",\"   \"");
  EXPECT_EQ(mission.Table().Cell(2, kColX), "2147483647");
  // The text for both tiles carries the row's edit and ends its lines in CR LF, although the file
  // uses LF.
  EXPECT_EQ(TileLinesText(mission, {0, 1}),
            "TILE 2147483640, -5, 0, 0, 3, 0, 0, \"A.BMP\",\"   \"\r\n"
            "TILE 2147483647, 11, 0, 0, 3, 0, 0, \"A.BMP\",\"   \"\r\n");
  // A cell that is no number stops the duplicate before anything changes.
  mission.EditCell(1, kColX, "x");
  // Counted after the cell edit, so that only the failed push could change it.
  const size_t steps = static_cast<size_t>(mission.UndoStack().count());
  EXPECT_THROW(mission.UndoStack().push(new DuplicateTiles(mission, {0}, 16, 16)), Error);
  EXPECT_EQ(static_cast<size_t>(mission.UndoStack().count()), steps);
  EXPECT_EQ(mission.Indexed().tiles.size(), 2u);
}

TEST(MissionEditsRulesTest, TextsWithoutTileStatementsGiveNone) {
  // The keyword must be whole and in capitals, so neither "tile" nor the cut-off "TIL" counts.
  for (const char* text : {"", "\r\n", "POLY \"A\",1,2,3,4,5", "tile 1, 2", " TIL"}) {
    EXPECT_TRUE(TileStatementsIn(text).empty()) << text;
  }
  // Here a lone CR parts lines, unlike in a mission file: otherwise the TILEID would hang behind
  // the "x" and be missed. Blanks around a statement are taken off.
  EXPECT_EQ(TileStatementsIn("x\rTILEID 1\r\r\n TILE 2 \n"),
            (std::vector<std::string>{"TILEID 1", "TILE 2"}));
}

TEST(MissionEditsRulesTest, AFiguresFieldsAreReadAndWrittenInPlace) {
  struct Case {
    const char* line;
    std::optional<PolyFields> read;  // nothing: a conversion error
    const char* written;             // with the fields {"N", 1, 2, 3, 4}; nullptr: refused
  };
  // Writing replaces only the name and four numbers: blanks between the fields and whatever
  // follows the fourth number stay. That number needs a comma after it, which is why "3, 4," is
  // read and "3,4" at the line's end is not.
  const Case cases[] = {
      {"POLY \"HOUSE1\",120,340,10,40,4,2 ;!", PolyFields{"HOUSE1", 120, 340, 10, 40},
       "POLY \"N\",1,2,3,4,4,2 ;!"},
      {"POLY \"A\", $10,  -2, +3, 4,", PolyFields{"A", 16, -2, 3, 4}, "POLY \"N\", 1,  2, 3, 4,"},
      // The comma in the name shifts the pieces, as the Object value's reading does.
      {"POLY \"A,B\",1,2,3,4,5", std::nullopt, nullptr},
      {"POLY \"A\",1,2,3,4", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    if (!c.read) {
      EXPECT_THROW(ReadPolyFields(c.line), Error) << c.line;
    } else {
      EXPECT_EQ(ReadPolyFields(c.line), *c.read) << c.line;
    }
    // An unusable line makes the reader throw, but the writer reports it by an empty result.
    const std::optional<std::string> written = WithPolyFields(c.line, {"N", 1, 2, 3, 4});
    EXPECT_EQ(written.has_value(), c.written != nullptr) << c.line;
    if (written && c.written) EXPECT_EQ(*written, c.written);
  }
  // A quote or comma in the new name would shift the pieces when the line is next read, so such a
  // name is refused.
  EXPECT_FALSE(WithPolyFields("POLY \"A\",1,2,3,4,5", {"A\"B", 1, 2, 3, 4}));
  EXPECT_FALSE(WithPolyFields("POLY \"A\",1,2,3,4,5", {"A,B", 1, 2, 3, 4}));
}

TEST(MissionEditsRulesTest, NewTilesAndTheirPlaces) {
  EXPECT_EQ(NewTileStatement("HOUSES\\A.RLE", 5, -6),
            "TILE  5, -6, 0, 0, 0, 0, 0, \"HOUSES\\A.RLE\",\"   \"");
  TempFolder folder;
  OpenedMission mission;
  // The lines are 0 TILE, 1 POLY "A", 2 POINT, 3 POLY "B", 4 TILE and 5 the remark; the numbers
  // below refer to these.
  Open(mission, folder,
       "TILE 0, 0, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\nPOLY \"A\",1,2,3,4,5\nPOINT 1\nPOLY "
       "\"B\",1,2,3,4,5\nTILE 1, 1, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\n; end\n");
  const MissionDocument& doc = mission.Indexed();
  EXPECT_EQ(LineAfterTilesOf(doc, 0), 3);  // no tiles: in front of the next POLY
  EXPECT_EQ(LineAfterTilesOf(doc, 1), 5);  // after its last tile, before the remark
  // No figure gives -1, which InsertStatements takes as the end of the file.
  EXPECT_EQ(LineAfterTilesOf(doc, -1), -1);
  EXPECT_EQ(PolyAboveLine(doc, 0), -1);
  EXPECT_EQ(PolyAboveLine(doc, 2), 0);
  EXPECT_EQ(PolyAboveLine(doc, 5), 1);
  // The remark behind the last tile is not among the figure's lines.
  EXPECT_EQ(FigureLines(doc, 1), (std::vector<int32_t>{3, 4}));
}

// Tiles removed or copied in many places at once change the table in one pass and tell it as one
// replacement; the rows' edits move with their rows and come back with an undo.
TEST(MissionEditsRulesTest, ManyPlacesAtOnceKeepEveryRowsEdits) {
  std::string bytes = "POLY \"A\",1,2,3,7,0\n";
  for (int i = 0; i < 60; ++i) {
    bytes += "TILE " + std::to_string(i) + ", 0, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\n";
  }
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder, bytes);
  // Each edited row gets its own number as Y, so a value found later tells which row it came from.
  for (const int row : {2, 3, 30, 59}) mission.EditCell(row, kColY, std::to_string(row));
  const State edited(mission);
  int resets = 0;
  int one_by_one = 0;
  QObject::connect(&mission, &OpenedMission::TableReset, [&] { ++resets; });
  QObject::connect(&mission, &OpenedMission::TilesRemoved, [&] { ++one_by_one; });
  QObject::connect(&mission, &OpenedMission::TilesInserted, [&] { ++one_by_one; });
  std::vector<int32_t> odd;
  for (int32_t tile = 1; tile < 60; tile += 2) odd.push_back(tile);
  mission.UndoStack().push(new RemoveTiles(mission, odd));
  // Of 60 tiles the 30 with even numbers stay, and row 0, which belongs to no tile, makes 31.
  ASSERT_EQ(mission.Table().RowCount(), 31);
  // Row 3 (tile 2, edited) is now row 2; rows 2 and 30 (tiles 1 and 29) went.
  EXPECT_EQ(mission.Table().Cell(2, kColY), "3");
  EXPECT_EQ(mission.EditedRows(), (std::set<int>{2, 30}));  // tile 58 is now row 30
  mission.UndoStack().push(new DuplicateTiles(
      mission, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 16, 16));
  ASSERT_EQ(mission.Table().RowCount(), 51);
  // Among the first 20 tiles, tile t moves to row 2t + 1 and its copy to the row after it. Tile 1
  // is therefore in row 3, and its copy in row 4 has Y 3 + 16 = 19.
  EXPECT_EQ(mission.Table().Cell(3, kColY), "3");
  EXPECT_EQ(mission.Table().Cell(4, kColY), "19");
  // The copy of an edited row is not marked as edited. Tile 29 lies behind all 20 copies and moves
  // from row 30 to row 50.
  EXPECT_EQ(mission.EditedRows(), (std::set<int>{3, 50}));
  EXPECT_EQ(one_by_one, 0);
  // One reset for the removal and one for the duplication, counted before the undos below.
  EXPECT_EQ(resets, 2);
  mission.UndoStack().undo();
  mission.UndoStack().undo();
  EXPECT_EQ(State(mission), edited);
  EXPECT_EQ(mission.EditedRows(), (std::set<int>{2, 3, 30, 59}));
  // Every tile going and others coming in one change leaves no empty row behind.
  mission.UndoStack().push(new RemoveFigures(mission, {0}, {}));
  mission.UndoStack().push(new InsertStatements(
      mission, -1, {"POLY \"B\",1,2,3,4,5", "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \""}));
  // Row 0 and the one new tile; the 60 old tiles went with their figure.
  EXPECT_EQ(mission.Table().RowCount(), 2);
  EXPECT_EQ(mission.Table().Cell(1, kColX), "1");
}

TEST(MissionEditsRulesTest, AnActionThatFailsMidwayKeepsWhatItDidAsOneStep) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  const State opened(mission);
  try {
    // Declared inside the try block, so it is closed while the exception unwinds, before the
    // checks below look at the stack.
    MissionTransaction step(mission.UndoStack(), QStringLiteral("paste"));
    step.Do(std::make_unique<InsertStatements>(
        mission, -1, std::vector<std::string>{"TILE 1, 2, 0, 0, 0, 0, 0, \"N.BMP\",\"   \""}));
    // The "x" is no number, so this insertion throws after the first one has already been done.
    step.Do(
        std::make_unique<InsertStatements>(mission, -1, std::vector<std::string>{"TILE x, 2, 0"}));
  } catch (const Error&) {
  }
  EXPECT_EQ(mission.UndoStack().count(), 1);
  // The three opened tiles and the one from the first insertion, which the failure does not take
  // back; the single undo does.
  EXPECT_EQ(mission.Indexed().tiles.size(), 4u);
  mission.UndoStack().undo();
  EXPECT_EQ(State(mission), opened);
}

}  // namespace
}  // namespace vesk
