/*
 * Checks that unsaved edits to a mission survive as a journal and can be put back into another
 * opened copy of the same file. CaptureMissionEdits describes the edits against the file as last
 * saved; LinesToRestore and CellsToRestore turn that description into changes, the lines applied
 * before the cells. Further tests cover how little a journal keeps, which journals are refused,
 * and how the file it was based on is recognised or found elsewhere.
 */
#include "recovery/mission_journal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "mission/commands/edit_tile_cells.h"
#include "mission/commands/insert_tiles.h"
#include "mission/commands/move_tiles.h"
#include "mission/commands/remove_tiles.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;

// Six lines count as held, four of them tiles; the blank one does not count. The indent, the extra
// spaces, the lone \n and the "$40" are there because saved files are compared byte for byte, so a
// restore that tidied a line would fail.
constexpr std::string_view kMission =
    "POLY \"A\",1,2,3,7,0\r\n"
    "  TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
    "\r\n"
    "TILE 3,   4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n"
    "POLY \"B\",1,2,3,8,0\r\n"
    "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"
    "TILE 7, 8, $40, 0, 0, 0, 0, \"D.BMP\",\"   \"\r\n";

// The tests use both the indexed lines and the table, so all three steps are needed, in this
// order.
void Open(OpenedMission& mission, const QString& path) {
  mission.ReadFile(path);
  mission.Index();
  mission.FillTable();
}

void Edit(OpenedMission& mission, int row, int column, std::string text) {
  mission.EditCell(row, column, std::move(text));
}

// Only x varies, so inserted tiles can be told apart, and N.BMP is not used in kMission.
TileRow NewRow(const char* x) {
  return {x, "9", "0", "0", "0", "0", "0", "N.BMP", "   ", "BMP", "8"};
}

// Edits made in one editor come back in another that opens the same file and restores the
// journal: the same table, the same lines, modified, and Save writes the same bytes.
TEST(MissionJournal, EditsComeBackAndSaveAsTheyWouldHave) {
  struct Case {
    const char* name;
    std::function<void(OpenedMission&)> edit;
  };
  const std::vector<Case> cases = {
      {"cells",
       [](OpenedMission& m) {
         // Rows count from 1 here, so row 2 is the tile at 3, 4. The tile commands below count
         // from 0.
         Edit(m, 2, kColX, "30");
         Edit(m, 4, kColWidth, "64");  // "$40" was the field
         Edit(m, 1, kColFile, "Z.BMP");
       }},
      {"cells edited back",
       [](OpenedMission& m) {
         Edit(m, 2, kColX, "30");
         // Back to the file's own 3: a cell that was touched but ends unchanged must restore as
         // well.
         Edit(m, 2, kColX, "3");
         Edit(m, 3, kColY, "60");
       }},
      {"tiles inserted and edited",
       [](OpenedMission& m) {
         // Two tiles go in after the first. Row 2 is then a new tile, and row 5 is the file's
         // third, pushed down by two, so one edit falls on an inserted line and one on a held
         // line.
         m.UndoStack().push(new InsertTiles(m, 1, {NewRow("10"), NewRow("11")}));
         Edit(m, 2, kColY, "99");
         Edit(m, 5, kColX, "55");
       }},
      {"tiles moved",
       [](OpenedMission& m) {
         // Moves two tiles, starting at index 2, to the front. Row 1 is then the tile at 5, 6,
         // whose x is edited next.
         m.UndoStack().push(new MoveTiles(m, 2, 2, 0));
         Edit(m, 1, kColX, "50");
       }},
      {"tiles removed, moved and inserted",
       [](OpenedMission& m) {
         // By x, the tiles go from 1, 3, 5, 7 to 1, 5, 7, then 5, 7, 1, then 12, 5, 7, 1. The
         // destination 3 is counted before the moved tile is taken out, so it means the end.
         m.UndoStack().push(new RemoveTiles(m, 1, 1));
         m.UndoStack().push(new MoveTiles(m, 0, 1, 3));
         m.UndoStack().push(new InsertTiles(m, 0, {NewRow("12")}));
       }},
      {"saved, then edited",
       [](OpenedMission& m) {
         Edit(m, 1, kColX, "21");
         m.UndoStack().push(new InsertTiles(m, 4, {NewRow("13")}));
         // After this save the tile with x 13 is a line of the file, and the move below must be
         // recorded as a move of that line, not as a new one.
         ASSERT_TRUE(m.Save());
         Edit(m, 2, kColX, "22");
         m.UndoStack().push(new MoveTiles(m, 4, 1, 0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const QString first = folder.Write("a/m.vol", kMission);
    OpenedMission edited;
    Open(edited, first);
    c.edit(edited);
    ASSERT_TRUE(edited.IsModified());
    const MissionJournal journal = CaptureMissionEdits(edited, StatOfFile(first));
    // Through the journal's bytes, as a later start reads it.
    JournalContents contents;
    contents.mission = journal;
    const JournalReading reading = ReadJournal(WriteJournal(contents));
    ASSERT_TRUE(reading.contents.mission);
    EXPECT_EQ(*reading.contents.mission, journal);

    // Copied after the edits ran, because the last case saves among them: its journal fits the
    // saved bytes, not kMission.
    const QString second = folder.Write("b/m.vol", test::ReadAllBytes(first));
    OpenedMission restored;
    Open(restored, second);
    // Lines go first, because CellsToRestore works from the mission as the line change leaves it.
    // An empty optional means there is no line change to apply.
    if (const std::optional<LineChange> lines = LinesToRestore(restored, journal)) {
      restored.ApplyLineChange(*lines);
    }
    restored.UndoStack().push(new EditTileCells(restored, CellsToRestore(restored, journal)));
    EXPECT_TRUE(restored.IsModified());
    EXPECT_EQ(restored.Table().Rows(), edited.Table().Rows());
    ASSERT_EQ(restored.Indexed().lines.size(), edited.Indexed().lines.size());
    for (int32_t line = 0; line < static_cast<int32_t>(edited.Indexed().lines.size()); ++line) {
      EXPECT_EQ(restored.ShownLine(line), edited.ShownLine(line)) << line;
    }
    // Equal tables do not prove equal files, so both are saved and their bytes compared.
    ASSERT_TRUE(edited.Save());
    ASSERT_TRUE(restored.Save());
    EXPECT_EQ(test::ReadAllBytes(second), test::ReadAllBytes(first));
  }
}

TEST(MissionJournal, OnlyTheChangedLinesAreKept) {
  TempFolder folder;
  const QString path = folder.Write("m.vol", kMission);
  OpenedMission mission;
  Open(mission, path);
  Edit(mission, 3, kColX, "33");
  const MissionJournal journal = CaptureMissionEdits(mission, StatOfFile(path));
  // An empty order means that the lines stand as in the file, so a cell edit alone records no
  // runs.
  EXPECT_TRUE(journal.order.empty());
  ASSERT_EQ(journal.rows.size(), 1u);
  EXPECT_EQ(journal.rows[0], (JournalRow{3, {{kColX, "33"}}}));
  EXPECT_EQ(journal.lines_changed, 1);
  EXPECT_EQ(journal.TilesChanged(), 1);

  // Index 3 is the fourth tile, while the edited one is the third, so two different lines have
  // changed.
  mission.UndoStack().push(new MoveTiles(mission, 3, 1, 0));
  const MissionJournal moved = CaptureMissionEdits(mission, StatOfFile(path));
  // Runs of the file's lines, not the lines themselves.
  for (const JournalLines& piece : moved.order) EXPECT_GE(piece.held_first, 0);
  EXPECT_EQ(moved.lines_changed, 2);  // the moved line and the edited one
}

TEST(MissionJournal, AJournalThatDoesNotFitTheFileIsRefused) {
  TempFolder folder;
  const QString path = folder.Write("m.vol", kMission);
  OpenedMission mission;
  Open(mission, path);
  MissionJournal journal;
  journal.held_lines = 5;  // the file holds 6
  EXPECT_THROW(LinesToRestore(mission, journal), Error);
  journal.held_lines = 6;
  journal.order = {{0, 4, {}, std::nullopt}, {3, 3, {}, std::nullopt}};  // line 3 twice
  EXPECT_THROW(LinesToRestore(mission, journal), Error);
  // The order is cleared so that the row number is the only misfit left for CellsToRestore to
  // catch.
  journal.order = {};
  journal.rows = {{5, {{kColX, "1"}}}};  // four tiles
  EXPECT_THROW(CellsToRestore(mission, journal), Error);
}

TEST(MissionJournal, TheBaseIsFoundWhereItsBytesAre) {
  TempFolder folder;
  const QString path = folder.Write("m.vol", kMission);
  MissionBase base = StatOfFile(path);
  // StatOfFile leaves the hash to be filled in, and the comparisons below need it once the file's
  // time has changed.
  base.hash = HashOfBytes(kMission);
  EXPECT_EQ(CompareWithFile(base, path), BaseMatch::kSame);
  // Touched, bytes the same: still the base.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // A minute ahead, so the time cannot match the recorded one and the bytes have to decide. Qt
  // sets a file's time only while the file is open.
  file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime);
  file.close();
  EXPECT_EQ(CompareWithFile(base, path), BaseMatch::kSame);

  folder.Write("m.vol", std::string(kMission) + "TILE 1, 1, 0, 0, 0, 0, 0, \"X\",\"   \"\r\n");
  EXPECT_EQ(CompareWithFile(base, path), BaseMatch::kChanged);
  EXPECT_FALSE(FindBaseBytes(base, folder.File("nowhere")));
  // A copy kept beside the journal, or the save's .bak, still holds it.
  const QString copy = folder.Write("journal/base.vol", kMission);
  EXPECT_EQ(FindBaseBytes(base, copy), std::string(kMission));
  // This copy is found from the mission's path in the base, as the copy beside the journal is not
  // passed here.
  folder.Write("m.vol.bak", kMission);
  EXPECT_EQ(FindBaseBytes(base, QString()), std::string(kMission));
  // Without a hash no bytes can be shown to be the base, so nothing is returned although both
  // copies hold the right ones.
  MissionBase unknown = base;
  unknown.hash.clear();
  EXPECT_FALSE(FindBaseBytes(unknown, copy));

  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(CompareWithFile(base, path), BaseMatch::kMissing);

  // A name already taken is passed over for the next number, so a recovered mission does not
  // replace an earlier one.
  EXPECT_EQ(QFileInfo(RecoveredMissionPath(path)).fileName(), "m.recovered.vol");
  folder.Write("m.recovered.vol", "x");
  EXPECT_EQ(QFileInfo(RecoveredMissionPath(path)).fileName(), "m.recovered-2.vol");
}

}  // namespace
}  // namespace vesk
