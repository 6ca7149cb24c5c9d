// Save mission from the window: what a cell may hold, and a file that another program changed.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "gui/map_fixture.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"
#include "platform/atomic_write.h"
#include "widgets/line_memo.h"

namespace vesk::test {
namespace {

class SaveMissionTest : public MapViewTest {
 protected:
  QAbstractItemModel* Model() { return Find<QTableView>("StringGrid1")->model(); }
  void Save() { QTest::keyClick(main_window(), Qt::Key_S, Qt::ControlModifier); }
  void AwaitStatus(const QString& text) {
    QTRY_COMPARE_WITH_TIMEOUT(main_window()->StatusText(), text, 5000);
  }
};

// A line break pasted or typed into a cell never reaches the mission: the saved mission opens.
TEST_F(SaveMissionTest, CellsTakeNoLineBreaks) {
  OpenGame(kMission);
  Find<QCheckBox>("CheckBox3")->click();
  auto* grid = Find<QTableView>("StringGrid1");
  const QModelIndex x = Model()->index(0, kColX);
  grid->setCurrentIndex(x);
  grid->edit(x);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(x));
  ASSERT_NE(editor, nullptr);
  QApplication::clipboard()->setText(QStringLiteral("1\n2"));
  editor->selectAll();
  editor->paste();
  EXPECT_EQ(editor->text(), "12");
  editor->insert(QStringLiteral("\r\n3"));
  EXPECT_EQ(editor->text(), "123");
  main_window()->TakeTypedCell();
  grid->reset();  // the editor closes, as leaving the cell would close it
  EXPECT_EQ(Cell(1, kColX), "123");
  // What reaches the model by another way is stripped as well.
  ASSERT_TRUE(Model()->setData(Model()->index(1, kColMirror), "a\nb"));
  EXPECT_EQ(Cell(2, kColMirror), "ab");
  ASSERT_TRUE(Model()->setData(Model()->index(2, kColFile), QStringLiteral("G.BMP\r\x1a")));
  EXPECT_EQ(Cell(3, kColFile), "G.BMP");

  Save();
  EXPECT_TRUE(dialogs_.Errors().empty());
  MissionDocument reopened;
  ReadMissionFile(game_.File("m.vol"), reopened);
  ASSERT_EQ(reopened.lines.size(), 7u);
  EXPECT_EQ(reopened.lines[1], "TILE 123, 20, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"");
  EXPECT_EQ(reopened.lines[2], "TILE 100, 50, 10, 6, 0, 0, 7, \"R.RLE\",\"ab\"");
}

// "Keep mine" leaves the editor knowing that the file changed: Save asks before it writes, and
// writes the editor's version whole, the other one kept as the backup, or reloads.
TEST_F(SaveMissionTest, SaveAfterKeepMineAsksAndWritesWhatTheEditorShows) {
  OpenGame(kMission);
  const QString mission = game_.File("m.vol");
  Find<QCheckBox>("CheckBox3")->click();
  ASSERT_TRUE(Model()->setData(Model()->index(1, kColLight), "3"));
  std::string outside = Crlf(kMission);
  outside.replace(outside.find("TILE 10, 20"), 11, "TILE 13, 20");
  dialogs_.Answer(Kind::kChoice, "Keep mine");
  WriteFileAtomic(mission, outside);
  AwaitStatus("Your edits are kept; the file m.vol on disk differs from them.");

  // The question closed: nothing is written, the edits stay.
  Save();
  ASSERT_TRUE(dialogs_.Last(Kind::kChoice));
  EXPECT_EQ(dialogs_.Last(Kind::kChoice)->text,
            "The mission file m.vol has been changed by another program since it was opened. "
            "Overwrite it with the editor's version (the version on disk is kept as m.vol.bak), "
            "or reload it and lose the edits?");
  EXPECT_EQ(dialogs_.Last(Kind::kChoice)->filter,
            "Overwrite with the editor's version|Reload and lose the edits|Cancel");
  EXPECT_EQ(ReadAllBytes(mission), outside);
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());

  dialogs_.Answer(Kind::kChoice, "Overwrite with the editor's version");
  Save();
  std::string expected = Crlf(kMission);
  expected.replace(expected.find("0, 0, 7, \"R.RLE\""), 16, "0, 0, 3, \"R.RLE\"");
  EXPECT_EQ(ReadAllBytes(mission), expected);
  EXPECT_EQ(ReadAllBytes(mission + ".bak"), outside);
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(Cell(1, kColX), "10");
  EXPECT_EQ(Find<LineMemo>("Memo1")->Line(1), "TILE 100, 50, 10, 6, 0, 0, 3, \"R.RLE\",\"X  \"");
  EXPECT_TRUE(dialogs_.Errors().empty());

  // Reload: the other version shows, the edits are gone.
  ASSERT_TRUE(Model()->setData(Model()->index(1, kColLight), "4"));
  dialogs_.Answer(Kind::kChoice, "Keep mine");
  WriteFileAtomic(mission, outside);
  AwaitStatus("Your edits are kept; the file m.vol on disk differs from them.");
  dialogs_.Answer(Kind::kChoice, "Reload and lose the edits");
  Save();
  EXPECT_EQ(ReadAllBytes(mission), outside);
  EXPECT_EQ(Cell(1, kColX), "13");
  EXPECT_EQ(Cell(2, kColLight), "7");
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(dialogs_.Unused(), 0u);
}

}  // namespace
}  // namespace vesk::test
