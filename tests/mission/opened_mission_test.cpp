/*
 * Drives an opened mission through cell edits, inserted, removed and moved tiles and figures,
 * undo, redo and saving. Each test writes bytes to a temporary folder, loads them, runs commands
 * and compares the table, the indexed lines, the tile identities and the file on disk. Recorder
 * structs connected to the mission's signals check what it tells and in which order. Tile t stands
 * in table row t + 1, and most expectations rest on that shift.
 */
#include "mission/opened_mission.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "mission/commands/edit_tile_cells.h"
#include "mission/commands/insert_polys.h"
#include "mission/commands/insert_tiles.h"
#include "mission/commands/mission_transaction.h"
#include "mission/commands/move_tiles.h"
#include "mission/commands/remove_polys.h"
#include "mission/commands/remove_tiles.h"
#include "mission/mission_text.h"
#include "platform/file_access.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;

// The line ends are mixed, one line is empty and one TILE is indented, so a save that tidied any
// untouched byte would fail the comparisons.
constexpr std::string_view kMission =
    "POLY \"A\",1,2,3,7,0\r\n"
    "  TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
    "\n"
    "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n";

// Tiles 0 and 1 belong to the first POLY and tile 2 to the second. Their Object values differ, 3 +
// 7 = 10 against 3 + 8 = 11, so a test can tell which POLY a tile took its value from.
constexpr std::string_view kTwoPolys =
    "POLY \"A\",1,2,3,7,0\r\n"
    "  TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
    "\n"
    "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"
    "POLY \"B\",1,2,3,8,0\r\n"
    "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n";

// An opened mission of `bytes` (written to `folder`), its table filled.
void Open(OpenedMission& mission, const TempFolder& folder, std::string_view bytes = kMission) {
  // The three calls go in this order. Tests connect their recorders after Open, so the signals of
  // loading are not counted.
  mission.ReadFile(folder.Write("m.vol", bytes));
  mission.Index();
  mission.FillTable();
}

// What the mission told, signal by signal.
struct Notices {
  // The lambdas write through `this`, so a Notices must not be copied or moved while the mission
  // can still emit.
  explicit Notices(OpenedMission& mission) {
    QObject::connect(&mission, &OpenedMission::CellsChanged,
                     [this](TileCells changed) { cells.push_back(changed); });
    QObject::connect(&mission, &OpenedMission::ModifiedChanged,
                     [this](bool now) { modified.push_back(now); });
    QObject::connect(&mission, &OpenedMission::Replaced, [this] { ++replaced; });
    QObject::connect(&mission, &OpenedMission::Saved, [this] { ++saved; });
  }
  // A TileCells names the first and the last tile, both included and counted from 0, then the
  // changed columns as bits.
  std::vector<TileCells> cells;
  std::vector<bool> modified;
  int replaced = 0;
  int saved = 0;
};

// Reads the file from disk again, so a check sees what was really written and not what the mission
// holds.
std::string FileBytes(const OpenedMission& mission) { return ReadFileBytes(mission.Path()); }

TEST(OpenedMissionTest, AnEditIsOneUndoStepThatTellsWhichCellsChangedAndWhetherModified) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  Notices notices(mission);

  mission.EditCell(2, kColY, "40");
  mission.EditCell(2, kColY, "40");  // the same bytes: no step
  EXPECT_EQ(mission.UndoStack().count(), 1);
  EXPECT_EQ(mission.Table().Cell(2, kColY), "40");
  EXPECT_TRUE(mission.IsModified());
  ASSERT_EQ(notices.cells.size(), 1u);
  // Row 2 is tile 1, which is both the first and the last tile of the change.
  EXPECT_EQ(notices.cells.at(0), (TileCells{1, 1, ColumnBit(kColY)}));
  ASSERT_EQ(notices.modified.size(), 1u);
  EXPECT_TRUE(notices.modified.at(0));

  // Undone, the cell is back at the file's text and nothing counts as modified; redone, it is
  // edited again.
  mission.UndoStack().undo();
  EXPECT_EQ(mission.Table().Cell(2, kColY), "4");
  EXPECT_FALSE(mission.IsModified());
  // An undo tells its changed cells just as an edit does.
  EXPECT_EQ(notices.cells.size(), 2u);
  EXPECT_FALSE(notices.modified.at(1));
  mission.UndoStack().redo();
  EXPECT_EQ(mission.Table().Cell(2, kColY), "40");
  EXPECT_TRUE(mission.IsModified());

  // Edited back by hand, the cell no longer counts, though its row stays edited.
  mission.EditCell(2, kColY, "4");
  // Modified compares the cells with the file's text, while EditedRows keeps the row because it
  // was touched. Typing the old value is a step of its own, not an undo, so the stack holds two.
  EXPECT_FALSE(mission.IsModified());
  EXPECT_EQ(mission.EditedRows(), std::set<int>{2});
  EXPECT_EQ(mission.UndoStack().count(), 2);

  // A refresh tells which cells changed since the refresh before.
  mission.EditCell(1, kColFile, "C.BMP");
  std::vector<TileCells> refreshed;
  QObject::connect(&mission, &OpenedMission::Refreshed,
                   [&](TileCells since) { refreshed.push_back(since); });
  mission.Refresh();
  mission.Refresh();
  // The first refresh gathers the changes since the mission was opened into one span: tile 1's y
  // and tile 0's file become tiles 0 to 1 with both columns. The span may thus cover cells that
  // did not change, and it counts the y that was typed back to 4. The second refresh has nothing
  // to tell.
  EXPECT_EQ(refreshed,
            (std::vector<TileCells>{{0, 1, ColumnBit(kColY) | ColumnBit(kColFile)}, {}}));
}

TEST(OpenedMissionTest, ATransactionIsOneStepAndKeepsWhatWasDoneBeforeAnError) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  Notices notices(mission);
  try {
    // The destructor closes the step. The exception below unwinds through it, so by the time the
    // handler runs the two finished commands are already one step on the stack.
    MissionTransaction step(mission.UndoStack(), QStringLiteral("edit"));
    // A CellChange gives the row, the column, the text before and the text after. Do runs the
    // command at once.
    step.Do(std::make_unique<EditTileCells>(
        mission, std::vector<CellChange>{{1, kColX, "1", "10"}, {2, kColX, "3", "30"}}));
    step.Do(std::make_unique<EditTileCells>(
        mission, std::vector<CellChange>{{1, kColFile, "A.BMP", "C.BMP"}}));
    throw std::runtime_error("stopped midway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(mission.UndoStack().count(), 1);
  EXPECT_EQ(mission.Table().Cell(1, kColX), "10");
  EXPECT_EQ(mission.Table().Cell(2, kColX), "30");
  EXPECT_EQ(mission.Table().Cell(1, kColFile), "C.BMP");
  // Each command inside the transaction tells its own cells; the grouping concerns the history and
  // not the signals.
  ASSERT_EQ(notices.cells.size(), 2u);
  EXPECT_EQ(notices.cells.at(0), (TileCells{0, 1, ColumnBit(kColX)}));
  EXPECT_EQ(notices.cells.at(1), (TileCells{0, 0, ColumnBit(kColFile)}));

  // A single undo takes back both commands, and the redo below brings both again.
  mission.UndoStack().undo();
  EXPECT_EQ(mission.Table().Cell(1, kColX), "1");
  EXPECT_EQ(mission.Table().Cell(2, kColX), "3");
  EXPECT_EQ(mission.Table().Cell(1, kColFile), "A.BMP");
  EXPECT_FALSE(mission.IsModified());
  mission.UndoStack().redo();
  EXPECT_EQ(mission.Table().Cell(2, kColX), "30");

  // A transaction that did nothing leaves no step.
  { MissionTransaction nothing(mission.UndoStack(), QStringLiteral("nothing")); }
  EXPECT_EQ(mission.UndoStack().count(), 1);
}

TEST(OpenedMissionTest, SaveWritesTheEditsKeepsEveryOtherByteAndHoldsWhatItWrote) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  Notices notices(mission);
  mission.EditCell(2, kColX, "30");
  ASSERT_TRUE(mission.Save());
  EXPECT_EQ(notices.saved, 1);
  EXPECT_FALSE(mission.IsModified());
  EXPECT_TRUE(mission.EditedRows().empty());
  EXPECT_EQ(FileBytes(mission),
            "POLY \"A\",1,2,3,7,0\r\n"
            "  TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
            "\n"
            "TILE 30, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n");
  // After a save the two views differ: HeldLine gives the line as written, while the indexed line
  // still has the text from opening, so code that wants the saved text must not read
  // Indexed().lines.
  EXPECT_EQ(mission.HeldLine(2), "TILE 30, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"");
  EXPECT_EQ(mission.Indexed().lines[2], "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"");

  // The next save compares with what the last one wrote; undoing past a save is an edit again.
  mission.UndoStack().undo();
  // Undoing brings back x 3 while the file now has 30, so the mission counts as modified although
  // it equals the file as first opened.
  EXPECT_TRUE(mission.IsModified());
  ASSERT_TRUE(mission.Save());
  // Byte for byte the opened file again, with the indent, the empty line and the mixed line ends.
  EXPECT_EQ(FileBytes(mission), kMission);

  // Another program's change is refused; Overwrite puts the editor's version over it.
  mission.EditCell(1, kColY, "20");
  const std::string theirs =
      "POLY \"A\",1,2,3,7,0\r\nTILE 9, 9, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n";
  QFile file(mission.Path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(theirs.data(), static_cast<qint64>(theirs.size()));
  file.close();
  // Save finds other bytes on disk than it last left there, returns false and leaves the file
  // alone. The Saved count stays at 2 and the edit stays unsaved.
  EXPECT_FALSE(mission.Save());
  // BytesToSave returns a callable; calling it gives nothing in the same situation in which Save
  // refuses.
  EXPECT_EQ(mission.BytesToSave()(), std::nullopt);
  EXPECT_EQ(notices.saved, 2);
  EXPECT_EQ(FileBytes(mission), theirs);
  EXPECT_TRUE(mission.IsModified());
  mission.Overwrite();
  EXPECT_EQ(notices.saved, 3);
  EXPECT_FALSE(mission.IsModified());
  // Overwrite does not bring back the opened file's layout: the indent and the empty line are gone
  // and each line ends in CR LF.
  EXPECT_EQ(FileBytes(mission),
            "POLY \"A\",1,2,3,7,0\r\n"
            "TILE 1, 20, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
            "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\r\n");
}

TEST(OpenedMissionTest, ClearEmptiesTheDocumentTheTableAndTheHistory) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  mission.EditCell(1, kColX, "5");
  // Connected after the edit, so the one modified signal expected below is the change back to
  // unmodified made by Clear.
  Notices notices(mission);
  mission.Clear();
  EXPECT_EQ(notices.replaced, 1);
  ASSERT_EQ(notices.modified.size(), 1u);
  EXPECT_FALSE(mission.IsModified());
  EXPECT_EQ(mission.UndoStack().count(), 0);
  // A table without tiles still has two rows: row 0, which is no tile's, and one row with empty
  // cells.
  EXPECT_EQ(mission.Table().RowCount(), 2);
  EXPECT_TRUE(mission.Path().isEmpty());
  EXPECT_TRUE(mission.Indexed().tiles.empty());
}

TEST(OpenedMissionTest, ARowWithALineBreakIsFoundAmongTheEditedRows) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  // 0 stands for no such row, which is unambiguous because row 0 never belongs to a tile.
  EXPECT_EQ(mission.RowWithLineBreak(), 0);
  // The edit itself accepts the line break; it is this lookup that finds the row afterwards.
  mission.EditCell(2, kColFile, "B\r\n.BMP");
  EXPECT_EQ(mission.RowWithLineBreak(), 2);
}

// Tiles inserted and removed.

TileRow NewRow(const char* x) {
  // The last cell, the Object value, is left empty: inserting the row fills it from the POLY the
  // tile lands under.
  return {x, "9", "0", "0", "0", "0", "0", "N.BMP", "   ", "BMP", ""};
}

// Everything a change must put back: the lines, the index, the rows, the identities.
struct Snapshot {
  explicit Snapshot(const OpenedMission& mission) {
    // The indexed lines are views, so they are copied into strings; a snapshot must still hold the
    // old text after the mission has changed.
    for (const std::string_view line : mission.Indexed().lines) lines.emplace_back(line);
    for (const TATile& tile : mission.Indexed().tiles) tiles.push_back({tile.line, tile.poly});
    rows = mission.Table().Rows();
    for (int32_t t = 0; t < static_cast<int32_t>(tiles.size()); ++t)
      ids.push_back(mission.TileId(t));
  }
  // The defaulted comparison takes in each member, so a member added here is compared without
  // further code.
  bool operator==(const Snapshot&) const = default;
  std::vector<std::string> lines;
  std::vector<std::pair<int32_t, int32_t>> tiles;
  std::vector<TileRow> rows;
  std::vector<StatementId> ids;
};

// The tile notices, as "+first,count" and "-first,count", each checked against the table's rows
// when it comes.
struct TileNotices {
  explicit TileNotices(OpenedMission& mission) {
    // Removal passes -1, so the same check covers both directions.
    Follow(mission, &OpenedMission::TilesAboutToBeInserted, &OpenedMission::TilesInserted, "+", 1);
    Follow(mission, &OpenedMission::TilesAboutToBeRemoved, &OpenedMission::TilesRemoved, "-", -1);
    QObject::connect(&mission, &OpenedMission::TilesMoved,
                     [this, &mission](int32_t first, int32_t count, int32_t to) {
                       said.push_back("~" + std::to_string(first) + "," + std::to_string(count) +
                                      "," + std::to_string(to));
                     });
    QObject::connect(&mission, &OpenedMission::TableReset,
                     [this] { said.push_back("table reset"); });
    QObject::connect(&mission, &OpenedMission::PolysRemoved, [this](int32_t first, int32_t count) {
      said.push_back("-poly" + std::to_string(first) + "," + std::to_string(count));
    });
    QObject::connect(&mission, &OpenedMission::PolysInserted, [this](int32_t first, int32_t count) {
      said.push_back("+poly" + std::to_string(first) + "," + std::to_string(count));
    });
  }
  // Ties a signal sent before a change to the one sent after it: the first must come while the
  // table still has its old rows, the second once it has the new ones. Removing 2 of 3 tiles goes
  // from 4 rows to 4 - 2 = 2.
  template <typename Signal>
  void Follow(OpenedMission& mission, Signal about_to, Signal done, std::string sign, int grows) {
    QObject::connect(&mission, about_to, [this, &mission](int32_t, int32_t) {
      rows_before = mission.Table().RowCount();
    });
    // sign and grows are captured by value because the lambda outlives this call.
    QObject::connect(&mission, done, [this, &mission, sign, grows](int32_t first, int32_t count) {
      said.push_back(sign + std::to_string(first) + "," + std::to_string(count));
      EXPECT_EQ(mission.Table().RowCount(), rows_before + grows * count);
    });
  }
  std::vector<std::string> said;
  int rows_before = 0;
};

TEST(OpenedMissionStatementsTest, InsertAndRemoveAreUndoneToTheMissionAsItWasAndRedoneAlike) {
  struct Case {
    const char* name;
    std::function<QUndoCommand*(OpenedMission&)> command;
    std::vector<std::string> said;
    std::vector<std::string> tile_lines;  // the TILE lines after the command, in tile order
    std::vector<StatementId> ids;
  };
  // An insertion names the tile it goes in front of, and a move's target counts before anything is
  // taken out: target 3 among three tiles means after the last. Opened tiles have identities 0 to
  // 2 and new statements go on from 3. Figures tell their tiles first and their POLY second. The
  // expected lines have no indent, since the index holds them without it.
  const Case cases[] = {
      {"insert in front of the second tile",
       [](OpenedMission& m) {
         return new InsertTiles(m, 1, {NewRow("10"), NewRow("11")});
       },
       {"+1,2"},
       {"TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"",
        "TILE  10, 9, 0, 0, 0, 0, 0, \"N.BMP\",\"   \"",
        "TILE  11, 9, 0, 0, 0, 0, 0, \"N.BMP\",\"   \"",
        "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"",
        "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \""},
       {0, 3, 4, 1, 2}},
      {"insert after the last tile",
       [](OpenedMission& m) { return new InsertTiles(m, 3, {NewRow("12")}); },
       {"+3,1"},
       {"TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"",
        "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"",
        "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"",
        "TILE  12, 9, 0, 0, 0, 0, 0, \"N.BMP\",\"   \""},
       {0, 1, 2, 3}},
      {"move the first tile after the last",
       [](OpenedMission& m) { return new MoveTiles(m, 0, 1, 3); },
       {"~0,1,3"},
       {"TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"",
        "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"",
        "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \""},
       {1, 2, 0}},
      {"move the last two in front of the first",
       [](OpenedMission& m) { return new MoveTiles(m, 1, 2, 0); },
       {"~1,2,0"},
       {"TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"",
        "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"",
        "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \""},
       {1, 2, 0}},
      {"remove the first figure",
       [](OpenedMission& m) { return new RemovePolys(m, 0, 1); },
       {"-0,2", "-poly0,1"},
       {"TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \""},
       {2}},
      {"insert a figure at the end",
       [](OpenedMission& m) {
         // The first line is the POLY and the others are its tiles. They go in as given, with one
         // blank after TILE, whereas a line made from a row's cells gets two.
         return new InsertPolys(
             m, 2, {"POLY \"C\",1,2,3,9,0", "TILE 7, 8, 0, 0, 0, 0, 0, \"D.BMP\",\"   \""});
       },
       {"+3,1", "+poly2,1"},
       {"TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"",
        "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"",
        "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"",
        "TILE 7, 8, 0, 0, 0, 0, 0, \"D.BMP\",\"   \""},
       {0, 1, 2, 4}},  // the new POLY took identity 3
      {"remove two tiles across a POLY",
       [](OpenedMission& m) { return new RemoveTiles(m, 1, 2); },
       {"-1,2"},
       {"TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \""},
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own mission, since identities and history left by one case would change
    // the numbers expected in the next.
    TempFolder folder;
    OpenedMission mission;
    Open(mission, folder, kTwoPolys);
    const Snapshot opened(mission);
    TileNotices notices(mission);
    // The push already runs the command, so the signals can be checked right after it.
    mission.UndoStack().push(c.command(mission));
    EXPECT_EQ(notices.said, c.said);
    std::vector<std::string> tile_lines;
    std::vector<StatementId> ids;
    for (int32_t t = 0; t < static_cast<int32_t>(mission.Indexed().tiles.size()); ++t) {
      tile_lines.emplace_back(mission.Indexed().lines[mission.Indexed().tiles[t].line]);
      ids.push_back(mission.TileId(t));
      // Identity and position must lead back to each other after the tiles have shifted.
      EXPECT_EQ(mission.TileWithId(mission.TileId(t)), t);
      // Each row is its tile's.
      EXPECT_EQ(mission.Table().Cell(t + 1, kColX),
                std::to_string(ReadTileFieldViews(tile_lines.back()).x));
    }
    EXPECT_EQ(tile_lines, c.tile_lines);
    EXPECT_EQ(ids, c.ids);
    EXPECT_TRUE(mission.IsModified());
    // A removed tile's identity names no tile.
    for (const StatementId id : opened.ids) {
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) EXPECT_FALSE(mission.TileWithId(id));
    }
    // Taken so that the redo can be compared with the first run. As identities are part of it, a
    // redo must give the inserted tiles their old identities and not draw new ones.
    const Snapshot changed(mission);

    mission.UndoStack().undo();
    // Comparing whole snapshots catches a leftover in any of the four parts, such as a row
    // restored without its identity.
    EXPECT_EQ(Snapshot(mission), opened);
    EXPECT_FALSE(mission.IsModified());
    mission.UndoStack().redo();
    EXPECT_EQ(Snapshot(mission), changed);
  }
}

TEST(OpenedMissionStatementsTest, NewTilesTakeTheirPolysObjectValueAndAnUndoneRemovalItsEdits) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder, kTwoPolys);
  // Index 2 is both the end of the first POLY and the start of the second. The tile goes directly
  // in front of tile 2, so it lands under the second POLY and takes Object value 11.
  mission.UndoStack().push(new InsertTiles(mission, 2, {NewRow("10")}));
  // The Object value of the POLY's tile that was there before.
  EXPECT_EQ(mission.Table().Cell(3, kColObject), mission.Table().Cell(4, kColObject));
  EXPECT_NE(mission.Table().Cell(3, kColObject), mission.Table().Cell(1, kColObject));
  EXPECT_EQ(mission.Indexed().tiles[2].poly, 1);

  // An edited tile removed and put back is edited as before.
  mission.EditCell(2, kColY, "44");
  mission.UndoStack().push(new RemoveTiles(mission, 1, 1));
  // With tile 1 removed, the inserted tile moves up into row 2. The edit mark must leave with the
  // removed tile and come back with it.
  EXPECT_EQ(mission.Table().Cell(2, kColX), "10");
  mission.UndoStack().undo();
  EXPECT_EQ(mission.Table().Cell(2, kColY), "44");
  EXPECT_EQ(mission.EditedRows(), std::set<int>{2});
  ASSERT_TRUE(mission.Save());
  // The edited line keeps its own LF end and its spacing; the inserted line stands directly above
  // the tile it was put in front of.
  EXPECT_EQ(ReadFileBytes(mission.Path()),
            "POLY \"A\",1,2,3,7,0\r\n"
            "  TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
            "\n"
            "TILE 3, 44, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"
            "POLY \"B\",1,2,3,8,0\r\n"
            "TILE  10, 9, 0, 0, 0, 0, 0, \"N.BMP\",\"   \"\r\n"
            "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n");
  EXPECT_FALSE(mission.IsModified());
}

TEST(OpenedMissionStatementsTest, SaveWritesInsertedAndRemovedLinesAndKeepsEveryOtherByte) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder, kTwoPolys);
  {
    // The inner block ends the transaction before the count is checked; until then the step is
    // still open.
    MissionTransaction step(mission.UndoStack(), QStringLiteral("tiles"));
    step.Do(std::make_unique<RemoveTiles>(mission, 0, 1));
    // One tile is already gone, so index 2 now means after the last of the two left.
    step.Do(std::make_unique<InsertTiles>(mission, 2, std::vector<TileRow>{NewRow("12")}));
  }
  EXPECT_EQ(mission.UndoStack().count(), 1);
  // A row edited after its tile was inserted is saved with its edit.
  mission.EditCell(3, kColX, "13");
  const std::string saved =
      "POLY \"A\",1,2,3,7,0\r\n"
      "\n"
      "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"
      "POLY \"B\",1,2,3,8,0\r\n"
      "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"
      "TILE  13, 9, 0, 0, 0, 0, 0, \"N.BMP\",\"   \"\r\n";
  // What Save would write is made from what the mission held when asked, whatever follows.
  const auto bytes_to_save = mission.BytesToSave();
  mission.EditCell(3, kColX, "14");
  EXPECT_EQ(bytes_to_save(), saved);
  // Takes back the 14, so the mission again holds what the callable was made from and Save writes
  // the same bytes.
  mission.UndoStack().undo();
  ASSERT_TRUE(mission.Save());
  EXPECT_EQ(ReadFileBytes(mission.Path()), saved);
  EXPECT_EQ(mission.BytesToSave()(), saved);
  EXPECT_FALSE(mission.IsModified());
  // ShownLine includes the cell edit: the tile was inserted with x 12 and typed to 13.
  EXPECT_EQ(mission.ShownLine(mission.Indexed().tiles[2].line),
            "TILE  13, 9, 0, 0, 0, 0, 0, \"N.BMP\",\"   \"");
  // The file's empty line counts.
  EXPECT_EQ(mission.FileLineNumber(mission.Indexed().tiles[2].line), 6u);

  // The saved lines are the file's: the next edit is saved against them, and undoing every step
  // past the saves writes the mission's lines back as they were opened.
  mission.EditCell(1, kColX, "30");
  ASSERT_TRUE(mission.Save());
  EXPECT_EQ(ReadFileBytes(mission.Path()),
            "POLY \"A\",1,2,3,7,0\r\n"
            "\n"
            "TILE 30, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"
            "POLY \"B\",1,2,3,8,0\r\n"
            "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"
            "TILE  13, 9, 0, 0, 0, 0, 0, \"N.BMP\",\"   \"\r\n");
  // The tile put back is a line the file no longer has: it goes in front of the line it stands
  // before, with that line's line end.
  while (mission.UndoStack().canUndo()) mission.UndoStack().undo();
  EXPECT_TRUE(mission.IsModified());
  ASSERT_TRUE(mission.Save());
  // The first save dropped the removed tile's line, so its indent and its CR LF do not return: it
  // is written from the indexed text, after the empty line and with the LF of the TILE below.
  EXPECT_EQ(ReadFileBytes(mission.Path()),
            "POLY \"A\",1,2,3,7,0\r\n"
            "\n"
            "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\n"
            "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"
            "POLY \"B\",1,2,3,8,0\r\n"
            "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n");
}

TEST(OpenedMissionStatementsTest, AMovedTileIsSavedAsItsLineTakenOutAndPutInElsewhere) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder, kTwoPolys);
  mission.UndoStack().push(new MoveTiles(mission, 0, 1, 3));
  ASSERT_TRUE(mission.Save());
  // The moved line leaves its indent behind and ends in CR LF at its new place, while the empty
  // line it stood above stays where it was.
  EXPECT_EQ(ReadFileBytes(mission.Path()),
            "POLY \"A\",1,2,3,7,0\r\n"
            "\n"
            "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"
            "POLY \"B\",1,2,3,8,0\r\n"
            "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"
            "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n");
  // The identity travels with the tile, but its POLY follows from its position: now under the
  // second one, it belongs to POLY 1.
  EXPECT_EQ(mission.TileId(2), 0u);
  EXPECT_EQ(mission.Indexed().tiles[2].poly, 1);
}

TEST(OpenedMissionStatementsTest, ATileMovedInFrontOfAllIsTheOnlyLineSavedElsewhere) {
  // The lines it passes keep their order and so their bytes: only the moved line is taken out and
  // put in again.
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder, kTwoPolys);
  mission.UndoStack().push(new MoveTiles(mission, 2, 1, 0));
  ASSERT_TRUE(mission.Save());
  // Here the passed TILE keeps its indent, as it was never taken out. The second POLY stays in the
  // file although it has no tile left.
  EXPECT_EQ(ReadFileBytes(mission.Path()),
            "POLY \"A\",1,2,3,7,0\r\n"
            "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"
            "  TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
            "\n"
            "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"
            "POLY \"B\",1,2,3,8,0\r\n");
}

TEST(OpenedMissionStatementsTest, TheFirstTileAndTheLastReplaceTheTable) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder, "POLY \"A\",1,2,3,7,0\r\n");
  // 3 + 7 = 10, read from the POLY itself, since there is no tile row to take it from.
  const std::string object = std::to_string(ReadObjectValue(mission.Indexed().lines[0]));
  EXPECT_EQ(mission.Table().RowCount(), 2);
  TileNotices notices(mission);
  mission.UndoStack().push(new InsertTiles(mission, 0, {NewRow("1"), NewRow("2")}));
  // The table without tiles holds one blank row that the first tiles replace. Two tiles therefore
  // make 3 rows and not 4, which a plain insertion signal would misstate, so a reset is told
  // instead.
  EXPECT_EQ(notices.said, std::vector<std::string>{"table reset"});
  EXPECT_EQ(mission.Table().RowCount(), 3);
  EXPECT_EQ(mission.Table().Cell(2, kColX), "2");
  EXPECT_EQ(mission.Table().Cell(2, kColObject), object);
  mission.UndoStack().undo();
  EXPECT_EQ(mission.Table().RowCount(), 2);
  // With the last tile gone the blank row is back, and its cells read as empty text.
  EXPECT_EQ(mission.Table().Cell(1, kColX), "");
  EXPECT_TRUE(mission.Indexed().tiles.empty());
  EXPECT_FALSE(mission.IsModified());
}

}  // namespace
}  // namespace vesk
