#include "mission/opened_mission.h"

#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "mission/commands/edit_tile_cells.h"
#include "mission/commands/mission_transaction.h"
#include "platform/file_access.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;

constexpr std::string_view kMission =
    "POLY \"A\",1,2,3,7,0\r\n"
    "  TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
    "\n"
    "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\n";

// An opened mission of kMission (written to `folder`), its table filled.
void Open(OpenedMission& mission, const TempFolder& folder) {
  mission.ReadFile(folder.Write("m.vol", kMission));
  mission.Index();
  mission.FillTable();
}

// What the mission told, signal by signal.
struct Notices {
  explicit Notices(OpenedMission& mission) {
    QObject::connect(&mission, &OpenedMission::CellsChanged,
                     [this](TileCells changed) { cells.push_back(changed); });
    QObject::connect(&mission, &OpenedMission::ModifiedChanged,
                     [this](bool now) { modified.push_back(now); });
    QObject::connect(&mission, &OpenedMission::Replaced, [this] { ++replaced; });
    QObject::connect(&mission, &OpenedMission::Saved, [this] { ++saved; });
  }
  std::vector<TileCells> cells;
  std::vector<bool> modified;
  int replaced = 0;
  int saved = 0;
};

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
  EXPECT_EQ(notices.cells.at(0), (TileCells{1, 1, ColumnBit(kColY)}));
  ASSERT_EQ(notices.modified.size(), 1u);
  EXPECT_TRUE(notices.modified.at(0));

  // Undone, the cell is back at the file's text and nothing counts as modified; redone, it is
  // edited again.
  mission.UndoStack().undo();
  EXPECT_EQ(mission.Table().Cell(2, kColY), "4");
  EXPECT_FALSE(mission.IsModified());
  EXPECT_EQ(notices.cells.size(), 2u);
  EXPECT_FALSE(notices.modified.at(1));
  mission.UndoStack().redo();
  EXPECT_EQ(mission.Table().Cell(2, kColY), "40");
  EXPECT_TRUE(mission.IsModified());

  // Edited back by hand, the cell no longer counts, though its row stays edited.
  mission.EditCell(2, kColY, "4");
  EXPECT_FALSE(mission.IsModified());
  EXPECT_EQ(mission.EditedRows(), std::set<int>{2});
  EXPECT_EQ(mission.UndoStack().count(), 2);
}

TEST(OpenedMissionTest, ATransactionIsOneStepAndKeepsWhatWasDoneBeforeAnError) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  Notices notices(mission);
  try {
    MissionTransaction step(mission.UndoStack(), QStringLiteral("edit"));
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
  ASSERT_EQ(notices.cells.size(), 2u);
  EXPECT_EQ(notices.cells.at(0), (TileCells{0, 1, ColumnBit(kColX)}));
  EXPECT_EQ(notices.cells.at(1), (TileCells{0, 0, ColumnBit(kColFile)}));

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
  EXPECT_EQ(mission.HeldLine(2), "TILE 30, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"");
  EXPECT_EQ(mission.Indexed().lines[2], "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"");

  // The next save compares with what the last one wrote; undoing past a save is an edit again.
  mission.UndoStack().undo();
  EXPECT_TRUE(mission.IsModified());
  ASSERT_TRUE(mission.Save());
  EXPECT_EQ(FileBytes(mission), kMission);

  // Another program's change is refused; Overwrite puts the editor's version over it.
  mission.EditCell(1, kColY, "20");
  const std::string theirs =
      "POLY \"A\",1,2,3,7,0\r\nTILE 9, 9, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n";
  QFile file(mission.Path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(theirs.data(), static_cast<qint64>(theirs.size()));
  file.close();
  EXPECT_FALSE(mission.Save());
  EXPECT_EQ(notices.saved, 2);
  EXPECT_EQ(FileBytes(mission), theirs);
  EXPECT_TRUE(mission.IsModified());
  mission.Overwrite();
  EXPECT_EQ(notices.saved, 3);
  EXPECT_FALSE(mission.IsModified());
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
  Notices notices(mission);
  mission.Clear();
  EXPECT_EQ(notices.replaced, 1);
  ASSERT_EQ(notices.modified.size(), 1u);
  EXPECT_FALSE(mission.IsModified());
  EXPECT_EQ(mission.UndoStack().count(), 0);
  EXPECT_EQ(mission.Table().RowCount(), 2);
  EXPECT_TRUE(mission.Path().isEmpty());
  EXPECT_TRUE(mission.Indexed().tiles.empty());
}

TEST(OpenedMissionTest, ARowWithALineBreakIsFoundAmongTheEditedRows) {
  TempFolder folder;
  OpenedMission mission;
  Open(mission, folder);
  EXPECT_EQ(mission.RowWithLineBreak(), 0);
  mission.EditCell(2, kColFile, "B\r\n.BMP");
  EXPECT_EQ(mission.RowWithLineBreak(), 2);
}

}  // namespace
}  // namespace vesk
