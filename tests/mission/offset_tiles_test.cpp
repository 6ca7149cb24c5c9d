/*
 * Moves tiles and POLY lines by an offset and checks what the table, the indexed lines and the
 * saved bytes then show. The first test calls the rewriting of a POLY statement alone; the others
 * build commands on a mission loaded from a temporary file and, for the most part, run them
 * through its undo stack. Tiles count from 0 while their table rows count from 1, so tile 2 is row
 * 3 throughout.
 */
#include "mission/commands/offset_tiles.h"

#include <gtest/gtest.h>

#include <QUndoStack>
#include <climits>

#include "mission/commands/remove_tiles.h"
#include "platform/file_access.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;
using Tiles = std::vector<int32_t>;

// Tile 1 stands 47 below the largest 32-bit x and 48 above the smallest y, so a small offset
// already reaches both ends of the range. The first TILE is indented so that a save shows whether
// the indent survives.
constexpr std::string_view kMission =
    "POLY \"A\", 10,20,3,7,0\r\n"
    "POINT 5,5\r\n"
    "  TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
    "TILE 2147483600, -2147483600, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\r\n"
    "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n";

// The first two numbers after the name are replaced and the text around them stays, blanks
// included. A moved hexadecimal number comes out decimal: $10 is 16, so dx 1 gives 17. When either
// field is missing or is no integer the result is nothing, not a half-moved statement.
TEST(OffsetTilesTest, PolyStatementMovesItsTwoFieldsOnly) {
  struct Case {
    std::string_view statement;
    int64_t dx, dy;
    std::optional<std::string> moved;
  };
  const Case cases[] = {
      {"POLY \"A\",1,2,3,7,0", 4, -5, "POLY \"A\",5,-3,3,7,0"},
      {"POLY \"A\", 10, 20,3", 1, 1, "POLY \"A\", 11, 21,3"},
      {"POLY \"A\",10 ,20", 1, 1, std::nullopt},  // no blank may follow a number
      {"POLY \"A\",$10,2", 1, 0, "POLY \"A\",17,2"},
      {"POLY \"A\",1,2", 1, 0, "POLY \"A\",2,2"},
      {"POLY \"A\",x,2,3", 1, 0, std::nullopt},
      {"POLY \"A\",1", 1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(OffsetTiles::MovedPolyStatement(c.statement, c.dx, c.dy), c.moved);
  }
}

class OffsetTilesMissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.Write("m.vol", kMission);
    mission_.ReadFile(path_);
    mission_.Index();
    mission_.FillTable();
    // Connected after the load, so placed_ collects what the commands tell and nothing from
    // filling the table.
    QObject::connect(&mission_, &OpenedMission::TilesPlaced,
                     [this](const std::vector<int32_t>& tiles) { placed_.push_back(tiles); });
  }
  std::pair<std::string, std::string> Place(int tile) const {
    return {mission_.Table().Cell(tile + 1, kColX), mission_.Table().Cell(tile + 1, kColY)};
  }
  TempFolder folder_;
  QString path_;
  OpenedMission mission_;
  std::vector<std::vector<int32_t>> placed_;
};

TEST_F(OffsetTilesMissionTest, MovesCellsStopsAtTheRangeAndUndoes) {
  struct Case {
    const char* what;
    Tiles tiles;
    int64_t dx, dy;
    std::vector<std::pair<std::string, std::string>> places;  // tiles 0, 1, 2 after
  };
  // In the second case tile 1 has room for 47 in x and 48 in y, so 100, -100 is cut to 47, -48 for
  // both tiles: tile 0 goes from 1, 2 to 48, -46. A cut made tile by tile would change their
  // distance.
  const Case cases[] = {
      {"one tile", {2}, 3, -4, {{"1", "2"}, {"2147483600", "-2147483600"}, {"8", "2"}}},
      {"cut at the range's end, the shape kept",
       {0, 1},
       100,
       -100,
       {{"48", "-46"}, {"2147483647", "-2147483648"}, {"5", "6"}}},
      {"away from the end, not cut",
       {1},
       -100,
       100,
       {{"1", "2"}, {"2147483500", "-2147483500"}, {"5", "6"}}},
  };
  QUndoStack& undo = mission_.UndoStack();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    placed_.clear();
    // push runs the command at once and the stack takes ownership of it.
    undo.push(new OffsetTiles(mission_, c.tiles, {}, c.dx, c.dy));
    for (int tile = 0; tile < 3; ++tile)
      EXPECT_EQ(Place(tile), c.places[static_cast<size_t>(tile)]);
    // One signal carries all tiles of the command. The list is cleared before each push because
    // the undo of the case before may have added to it.
    ASSERT_EQ(placed_.size(), 1u);
    EXPECT_EQ(placed_[0], c.tiles);
    EXPECT_TRUE(mission_.IsModified());
    undo.undo();
    EXPECT_EQ(Place(0), (std::pair<std::string, std::string>{"1", "2"}));
    EXPECT_EQ(Place(2), (std::pair<std::string, std::string>{"5", "6"}));
    EXPECT_FALSE(mission_.IsModified());
  }
  // Cut to nothing: nothing moves.
  mission_.EditCell(2, kColX, "2147483647");
  // Row 2 now has the largest x, so dx 100 is cut to 0, and dy is 0 as well. Moves answers this
  // before the command is pushed.
  OffsetTiles none(mission_, Tiles{1}, {}, 100, 0);
  EXPECT_FALSE(none.Moves());
}

TEST_F(OffsetTilesMissionTest, ARunMergesIntoOneStepAndAFigureMovesItsPolyLine) {
  QUndoStack& undo = mission_.UndoStack();
  const Tiles tiles{0, 2};
  const Tiles polys{0};
  // The last argument numbers the run: commands with the same number merge into the step on top of
  // the stack.
  undo.push(new OffsetTiles(mission_, tiles, polys, 1, 0, 7));
  undo.push(new OffsetTiles(mission_, tiles, polys, 0, 1, 7));
  undo.push(new OffsetTiles(mission_, tiles, polys, 10, 0, 7));
  EXPECT_EQ(undo.count(), 1);
  undo.push(new OffsetTiles(mission_, tiles, polys, 1, 0, 8));  // another run
  EXPECT_EQ(undo.count(), 2);
  undo.undo();
  // Run 7 adds up to 11, 1: tile 0 goes from 1, 2 to 12, 3 and the POLY from 10, 20 to 21, 21. The
  // undo took back run 8 alone.
  EXPECT_EQ(Place(0), (std::pair<std::string, std::string>{"12", "3"}));
  EXPECT_EQ(Place(2), (std::pair<std::string, std::string>{"16", "7"}));
  EXPECT_EQ(mission_.Indexed().lines[0], "POLY \"A\", 21,21,3,7,0");
  EXPECT_EQ(mission_.Indexed().lines[1], "POINT 5,5");
  ASSERT_TRUE(mission_.Save());
  EXPECT_EQ(ReadFileBytes(path_),
            "POLY \"A\", 21,21,3,7,0\r\n"
            "POINT 5,5\r\n"
            "  TILE 12, 3, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
            "TILE 2147483600, -2147483600, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\r\n"
            "TILE 16, 7, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n");
  undo.undo();
  EXPECT_EQ(Place(0), (std::pair<std::string, std::string>{"1", "2"}));
  EXPECT_EQ(mission_.Indexed().lines[0], "POLY \"A\", 10,20,3,7,0");
  undo.redo();
  EXPECT_EQ(Place(2), (std::pair<std::string, std::string>{"16", "7"}));
  EXPECT_EQ(mission_.Indexed().lines[0], "POLY \"A\", 21,21,3,7,0");
  EXPECT_EQ(mission_.PolyWithId(mission_.PolyId(0)), 0);
}

TEST_F(OffsetTilesMissionTest, ACellThatIsNoNumberKeepsIt) {
  mission_.EditCell(1, kColX, "abc");
  mission_.UndoStack().push(new OffsetTiles(mission_, Tiles{0, 2}, {}, 5, 5));
  // One unreadable cell holds the whole tile: its y stays 2 although dy is 5, while the other tile
  // still moves.
  EXPECT_EQ(Place(0), (std::pair<std::string, std::string>{"abc", "2"}));
  EXPECT_EQ(Place(2), (std::pair<std::string, std::string>{"10", "11"}));
}

// A moved row keeps its place before the move as its edit state: a typed cell, a removal of a tile
// before it and its undo, a merge with a typed "007" and the save each see the row as it was.
TEST_F(OffsetTilesMissionTest, MovedRowsKeepTheirStateThroughTypedEditsRemovalsAndSave) {
  QUndoStack& undo = mission_.UndoStack();
  mission_.EditCell(1, kColX, "007");
  // Merges with the next command of run 3 but not with the typed edit below it, hence two steps.
  undo.push(new OffsetTiles(mission_, Tiles{0, 2}, {}, 1, 0, 3));
  undo.push(new OffsetTiles(mission_, Tiles{0, 2}, {}, 0, 1, 3));
  EXPECT_EQ(undo.count(), 2);
  EXPECT_EQ(Place(0), (std::pair<std::string, std::string>{"8", "3"}));
  EXPECT_EQ(Place(2), (std::pair<std::string, std::string>{"6", "7"}));
  // Row 3 is the moved tile 2, remembered as it was before the move; row 2 was never touched and
  // has no such state.
  EXPECT_EQ(mission_.RowBeforeEdits(3)->at(kColX), "5");
  EXPECT_EQ(mission_.RowBeforeEdits(2), std::nullopt);
  undo.undo();
  // The undo restores the typed text, not a number computed back, which would read 7.
  EXPECT_EQ(Place(0), (std::pair<std::string, std::string>{"007", "2"}));
  EXPECT_EQ(Place(2), (std::pair<std::string, std::string>{"5", "6"}));
  undo.redo();
  EXPECT_EQ(Place(0), (std::pair<std::string, std::string>{"8", "3"}));
  // The tile before the moved one goes and comes back; the moved row goes with its number.
  undo.push(new RemoveTiles(mission_, Tiles{1}));
  // With tile 1 gone, the moved tile becomes tile 1 in row 2, and its remembered state must follow
  // to that row.
  EXPECT_EQ(Place(1), (std::pair<std::string, std::string>{"6", "7"}));
  EXPECT_EQ(mission_.RowBeforeEdits(2)->at(kColY), "6");
  undo.undo();
  EXPECT_EQ(mission_.RowBeforeEdits(3)->at(kColY), "6");
  // The moved tile itself goes and comes back, then gets a typed cell.
  undo.push(new RemoveTiles(mission_, Tiles{2}));
  undo.undo();
  EXPECT_EQ(Place(2), (std::pair<std::string, std::string>{"6", "7"}));
  mission_.EditCell(3, kColLight, "9");
  EXPECT_EQ(mission_.RowBeforeEdits(3)->at(kColX), "5");
  ASSERT_TRUE(mission_.Save());
  EXPECT_FALSE(mission_.IsModified());
  EXPECT_EQ(ReadFileBytes(path_),
            "POLY \"A\", 10,20,3,7,0\r\n"
            "POINT 5,5\r\n"
            "  TILE 8, 3, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
            "TILE 2147483600, -2147483600, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\r\n"
            "TILE 6, 7, 0, 0, 0, 0, 9, \"C.BMP\",\"   \"\r\n");
  // Undone back to the file as opened: modified, and the save writes it back.
  undo.undo();
  undo.undo();
  EXPECT_TRUE(mission_.IsModified());
  // The two undos took back the typed light and the merged move, so this tile differs from what
  // was saved.
  EXPECT_EQ(Place(2), (std::pair<std::string, std::string>{"5", "6"}));
  undo.redo();
  undo.redo();
  // Modified is judged against the last save, so redoing up to that state clears it.
  EXPECT_FALSE(mission_.IsModified());
}

}  // namespace
}  // namespace vesk
