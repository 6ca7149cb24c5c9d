// The recovery journal in the running windows: written while work is unsaved, gone once it is
// saved or the program closes normally, said once when it cannot be written, and a gone editor's
// journal offered at start.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "compose/compose_window.h"
#include "create/creation_window.h"
#include "gui/map_fixture.h"
#include "recovery/journal_writer.h"
#include "recovery/mission_journal.h"

namespace vesk::test {
namespace {

// Checks the recovery journal through the program's windows, with a script answering the dialogs.
// The tests either change cells and figures and read the journal back from disk, or put a left
// journal into the recovery folder and let the keeper offer it. The fixture opens a mission but
// starts no keeper, so Keep has to run before Keeper, JournalFile or Settled, which all go through
// windows_.recovery. Answers are queued before the step that asks for them, because a dialog
// without one is cancelled.
class RecoveryKeeperTest : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    OpenGame(kMission);
    path_ = game_.File("m.vol");
  }

  // Must stay the same folder as the "recovery/..." paths the tests write left journals to, or the
  // keeper would find nothing to offer.
  QString Root() const { return journals_.File("recovery"); }
  void Keep(const QString& root) { KeepRecoveryJournal(windows_, dialogs_, root); }
  RecoveryKeeper& Keeper() { return *windows_.recovery; }
  QString JournalFile() { return QDir(Keeper().FolderPath()).filePath(kJournalFileName); }
  // The journal once the settling time has passed.
  JournalReading Settled() {
    // The wait runs 100 ms past the settling time, and WriteNow then brings the file up to date,
    // so the reading does not hang on the exact moment a timer fires.
    QTest::qWait(RecoveryKeeper::kSettleMilliseconds + 100);
    Keeper().WriteNow();
    return ReadJournal(ReadAllBytes(JournalFile()));
  }
  void Edit(int row, int column, const QString& text) {
    // Clicked only while unchecked: a second Edit in the same test would otherwise switch the box
    // off again.
    if (!Find<QCheckBox>("CheckBox3")->isChecked()) {
      QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
    }
    auto* model = Find<QTableView>("StringGrid1")->model();
    // Rows are counted from 1 here and from 0 in the model, so Edit(2, ...) sets model row 1. A
    // failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(model->setData(model->index(row - 1, column), text));
  }
  RecoveryTexts Texts() {
    // The language is read from the messages the main window holds, so the expected texts match
    // what it shows; whatever is not English counts as Russian.
    return RecoveryTextsFor(main_window()->Messages() == MessagesFor(Language::kEnglish)
                                ? Language::kEnglish
                                : Language::kRussian);
  }
  void AddFigure() {
    QTest::mouseClick(creation()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  }

  TempFolder journals_;
  QString path_;
};

TEST_F(RecoveryKeeperTest, TheJournalFollowsTheUnsavedWork) {
  Keep(Root());
  Edit(2, kColX, "150");
  // Written by itself once the change has settled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(JournalFile()); }, 3000));
  JournalReading reading = Settled();
  ASSERT_TRUE(reading.contents.mission);
  // Only the touched cell is recorded: row 2 with its X, not the rest of the row.
  EXPECT_EQ(reading.contents.mission->rows, (std::vector<JournalRow>{{2, {{kColX, "150"}}}}));
  EXPECT_EQ(reading.contents.mission->base.path, path_);
  // The edit is still unsaved, so the file on disk is still the base the journal's edits apply to.
  EXPECT_EQ(reading.contents.mission->base.hash, HashOfBytes(ReadAllBytes(path_)));
  EXPECT_FALSE(reading.contents.figures);

  AddFigure();
  reading = Settled();
  ASSERT_TRUE(reading.contents.figures);
  EXPECT_EQ(reading.contents.figures->figure_count, 1);

  // Saved: the mission's part goes, the figures stay.
  main_window()->SaveMission();
  reading = Settled();
  EXPECT_FALSE(reading.contents.mission);
  EXPECT_TRUE(reading.contents.figures);

  // A normal close takes the folder with it.
  const QString folder = Keeper().FolderPath();
  // The folder's path is taken before this, so the check afterwards need not ask the keeper for
  // it.
  main_window()->close();
  EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(RecoveryKeeperTest, DiscardingAtTheCloseLeavesNothing) {
  Keep(Root());
  Edit(2, kColX, "150");
  Keeper().WriteNow();
  // Without a journal on disk at this point, the empty folder at the end would prove nothing.
  ASSERT_TRUE(QFileInfo::exists(JournalFile()));
  dialogs_.AnswerSave(SaveChoice::kDiscard);
  main_window()->close();
  EXPECT_TRUE(QDir(Root()).isEmpty());
}

TEST_F(RecoveryKeeperTest, AFolderThatCannotBeWrittenIsSaidOnceAndEditingGoesOn) {
  // The parent of the recovery folder is a regular file, so the folder cannot be created whatever
  // rights the test runs with.
  Keep(journals_.Write("a file", "x") + "/recovery");
  auto* status = Find<QStatusBar>("StatusBar");
  Edit(2, kColX, "150");
  // section keeps the text before the first placeholder, as "ab %1 cd" gives "ab ", so the
  // filled-in part is not compared.
  EXPECT_TRUE(status->currentMessage().startsWith(Texts().cannot_write.section('%', 0, 0)))
      << status->currentMessage().toStdString();
  // Replaces the warning, so that a repeat of it on the next edits would show.
  status->showMessage("other");
  Edit(2, kColX, "151");
  AddFigure();
  EXPECT_EQ(status->currentMessage(), "other");
  EXPECT_EQ(Cell(2, kColX), "151");
  EXPECT_TRUE(main_window()->isWindowModified());
}

// A journal as a gone editor left it: the mission's second tile moved, two objects, a figure.
std::string LeftJournalBytes(const QString& mission) {
  JournalContents contents;
  contents.process = 99999;
  contents.written = QDateTime::currentDateTimeUtc();
  MissionJournal journal;
  // The base describes the file as it is during this call. The mission must exist by now, and a
  // test that wants it changed or gone has to do that afterwards.
  journal.base = StatOfFile(mission);
  journal.base.hash = HashOfBytes(ReadAllBytes(mission));
  journal.held_lines = 7;
  // Two cells of one row make one changed line, hence lines_changed is 1.
  journal.rows = {{2, {{kColX, "150"}, {kColY, "60"}}}};
  journal.lines_changed = 1;
  contents.mission = journal;
  CompositionState state;
  state.objects = {{{"a", "1", "2", "0", "/nowhere/", ""}, {0, 1}, 1},
                   {{"b", "11", "12", "0", "/nowhere/", ""}, {10, 11}, 2}};
  // Follows on from the 1 and 2 that end the two objects above.
  state.next_stacking = 3;
  contents.composition = SerializeCompositionState(state);
  return WriteJournal(contents);
}

TEST_F(RecoveryKeeperTest, AGoneEditorsJournalIsOfferedAndTheAnswerFollowed) {
  const RecoveryTexts texts = Texts();
  // Restoring comes last because it changes and saves the mission; the passes before it leave the
  // file as the journal's base describes it.
  for (const QString& answer : {texts.later_choice, texts.discard_choice, texts.restore_choice}) {
    SCOPED_TRACE(answer.toStdString());
    // Written anew in each pass, since a discard or a restore removes it.
    const QString left = journals_.Write("recovery/1-gone/journal", LeftJournalBytes(path_));
    // The first pass starts the keeper, with the left journal already in the folder; the later
    // passes use the same one.
    if (!windows_.recovery) Keep(Root());
    dialogs_.Answer(Kind::kChoice, answer);
    Keeper().OfferLeftJournals();
    const auto asked = dialogs_.Last(Kind::kChoice);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->text.contains(texts.mission_part.arg("m.vol").arg(1).arg(1)))
        << asked->text.toStdString();
    EXPECT_TRUE(asked->text.contains(texts.composition_part.arg(2)));
    EXPECT_EQ(
        asked->filter,
        QStringList({texts.restore_choice, texts.discard_choice, texts.later_choice}).join('|'));
    EXPECT_EQ(QFileInfo::exists(left), answer == texts.later_choice);
    if (answer == texts.restore_choice) {
      EXPECT_EQ(Cell(2, kColX), "150");
      EXPECT_EQ(Cell(2, kColY), "60");
      EXPECT_TRUE(main_window()->isWindowModified());
      EXPECT_EQ(compose()->Composition().ObjectCount(), 2);
      ASSERT_FALSE(dialogs_.Messages().empty());
      EXPECT_TRUE(dialogs_.Messages().back().contains(texts.composition_part.arg(2)));
      // Saved, the file gets the edits as a Save of them would write them.
      main_window()->SaveMission();
      // 150 and 60 are the journal's two cells; the 10 and 6 behind them come from the mission's
      // own line.
      EXPECT_NE(ReadAllBytes(path_).find("TILE 150, 60, 10, 6"), std::string::npos);
    }
  }
  // The restored objects may still count as unsaved work, and an unanswered question would cancel
  // the close.
  dialogs_.AnswerSave(SaveChoice::kDiscard);
}

TEST_F(RecoveryKeeperTest, AMissionThatIsGoneIsSaidAndTheRestComesBack) {
  const RecoveryTexts texts = Texts();
  // A copy under another name, so the journal's mission can be removed while m.vol stays open.
  const QString gone = game_.Write("gone.vol", ReadAllBytes(path_));
  journals_.Write("recovery/1-gone/journal", LeftJournalBytes(gone));
  ASSERT_TRUE(QFile::remove(gone));
  Keep(Root());
  dialogs_.Answer(Kind::kChoice, texts.restore_choice);
  Keeper().OfferLeftJournals();
  ASSERT_TRUE(dialogs_.Last(Kind::kChoice));
  EXPECT_TRUE(dialogs_.Last(Kind::kChoice)->text.contains(texts.mission_gone.arg(gone)));
  ASSERT_FALSE(dialogs_.Messages().empty());
  // Both placeholders are filled in one arg call, so a percent sign inside the path is not taken
  // for a further placeholder.
  EXPECT_TRUE(dialogs_.Messages().back().contains(
      texts.not_restored.arg(texts.part_mission, texts.mission_gone.arg(gone))));
  EXPECT_EQ(compose()->Composition().ObjectCount(), 2);
  EXPECT_EQ(main_window()->Mission().Path(), path_);  // the mission open stays
  dialogs_.AnswerSave(SaveChoice::kDiscard);
}

TEST_F(RecoveryKeeperTest, AChangedMissionWhoseBaseIsGoneIsSaidHonestly) {
  const RecoveryTexts texts = Texts();
  journals_.Write("recovery/1-gone/journal", LeftJournalBytes(path_));  // no copy of the base
  // One more line gives the file a hash other than the one the journal has just recorded.
  game_.Write("m.vol", ReadAllBytes(path_) + "TILE 1, 1, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\r\n");
  const std::string changed = ReadAllBytes(path_);
  Keep(Root());
  dialogs_.Answer(Kind::kChoice, texts.restore_choice);
  Keeper().OfferLeftJournals();
  ASSERT_TRUE(dialogs_.Last(Kind::kChoice));
  EXPECT_TRUE(dialogs_.Last(Kind::kChoice)->text.contains(texts.base_gone.arg("m.vol")));
  ASSERT_FALSE(dialogs_.Messages().empty());
  // The closing message names the mission by its full path, while the question above names only
  // the file.
  EXPECT_TRUE(dialogs_.Messages().back().contains(texts.base_gone.arg(path_)));
  // No recovered copy is made without the base, and the changed mission keeps its bytes.
  EXPECT_FALSE(QFileInfo::exists(game_.File("m.recovered.vol")));
  EXPECT_EQ(ReadAllBytes(path_), changed);
  EXPECT_EQ(compose()->Composition().ObjectCount(), 2);
  dialogs_.AnswerSave(SaveChoice::kDiscard);
}

TEST_F(RecoveryKeeperTest, WhatCannotBeReadIsNamedAndDiscardable) {
  const RecoveryTexts texts = Texts();
  // The cut falls 30 characters from the start of the marker; the marker takes 13 of them, which
  // leaves 17 of what follows it.
  const std::string whole = LeftJournalBytes(path_);
  // Cut inside the composition: the mission is whole, the composition is named.
  journals_.Write("recovery/1-cut/journal", whole.substr(0, whole.find("[composition]") + 30));
  journals_.Write("recovery/2-newer/journal", "VESKVOL RECOVERY JOURNAL\nversion 9\n");
  Keep(Root());
  // One answer for each of the two journals; both are the same, so the order of the questions does
  // not matter.
  dialogs_.Answer(Kind::kChoice, texts.discard_choice);
  dialogs_.Answer(Kind::kChoice, texts.discard_choice);
  Keeper().OfferLeftJournals();
  std::vector<ScriptedDialogs::Shown> asked;
  for (const auto& shown : dialogs_.History()) {
    if (shown.kind == Kind::kChoice) asked.push_back(shown);
  }
  ASSERT_EQ(asked.size(), 2u);
  std::sort(asked.begin(), asked.end(),
            [](const auto& a, const auto& b) { return a.text < b.text; });
  // The questions are told apart by their text, not by their place in the list.
  const auto cut = std::find_if(asked.begin(), asked.end(), [&](const auto& shown) {
    return shown.text.contains(texts.damaged_part.arg(texts.part_composition));
  });
  ASSERT_NE(cut, asked.end());
  EXPECT_TRUE(cut->text.contains("m.vol"));
  const auto newer = std::find_if(asked.begin(), asked.end(), [&](const auto& shown) {
    // The whole question is this one text, with no parts listed.
    return shown.text == texts.newer_version;
  });
  ASSERT_NE(newer, asked.end());
  // A journal of a newer version can be discarded or left for later, but restoring it is not among
  // the choices.
  EXPECT_EQ(newer->filter, texts.discard_choice + "|" + texts.later_choice);
  // Of three folders, 1-cut and 2-newer are gone after the two discards.
  EXPECT_EQ(QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);  // its own
}

}  // namespace
}  // namespace vesk::test
