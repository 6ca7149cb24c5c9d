// The question before unsaved work goes: the mission's table edits and the composition.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "compose/compose_window.h"
#include "gui/map_fixture.h"

namespace vesk::test {
namespace {

class UnsavedWorkTest : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    OpenGame(kMission);
    path_ = game_.File("m.vol");
    opened_ = ReadAllBytes(path_);
    packages_.Write("well.txt", Crlf(";0,0,0\nTILE 1,2,3\n"));
    packages_.Write("well.bmp", BmpBytes(DistinctPicture(6, 6, 3)));
  }

  QAbstractItemModel* Model() { return Find<QTableView>("StringGrid1")->model(); }
  // Types a cell's text as the table's editor would hand it over, with editing switched on.
  void Edit(int row, int column, const QString& text) {
    if (!Find<QCheckBox>("CheckBox3")->isChecked()) {
      QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
    }
    ASSERT_TRUE(Model()->setData(Model()->index(row - 1, column), text));
  }
  void AddObject() {
    dialogs_.Answer(Kind::kOpen, packages_.File("well.txt"));
    const size_t before = compose()->Rows().size();
    QTest::mouseClick(compose()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    ASSERT_EQ(compose()->Rows().size(), before + 1);
  }
  // Closes the main window; true when it closed.
  bool Close() {
    main_window()->close();
    return !main_window()->isVisible();
  }
  QAction* MainAction(const char* name) { return main_window()->findChild<QAction*>(name); }

  QString path_;
  std::string opened_;
  TempFolder packages_;
};

TEST_F(UnsavedWorkTest, TableEditsMarkTheTitleUntilUndoneOrSaved) {
  auto* save = Find<QPushButton>("SaveMission");
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(ShownTitle(main_window()), "VeskardVOL - m.vol");
  EXPECT_FALSE(save->isEnabled());

  Edit(1, 0, "11");
  Edit(1, 0, "12");
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(ShownTitle(main_window()), "VeskardVOL - m.vol*");
  EXPECT_TRUE(save->isEnabled());
  QTest::mouseMove(Map()->viewport(), QPoint(7, 9));  // the readout keeps the marker
  EXPECT_TRUE(ShownTitle(main_window()).startsWith("VeskardVOL - m.vol* - X: "));

  // Undo back to the opened text: nothing unsaved; redo: unsaved again.
  MainAction("UndoAction")->trigger();
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());
  MainAction("UndoAction")->trigger();
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  EXPECT_FALSE(main_window()->isWindowModified());
  EXPECT_FALSE(save->isEnabled());
  MainAction("RedoAction")->trigger();
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());
  // A cell typed back to its saved text counts as unedited too.
  Edit(1, 0, "10");
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());

  Edit(2, 6, "9");
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  EXPECT_FALSE(save->isEnabled());
  // After the save the saved text is the new one: undoing the edit is a change again.
  MainAction("UndoAction")->trigger();
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());
  EXPECT_TRUE(ShownTitle(main_window()).startsWith("VeskardVOL - m.vol*"));
}

TEST_F(UnsavedWorkTest, CloseAsksOnceAndCancelKeepsEverything) {
  Edit(1, 1, "21");
  EXPECT_FALSE(Close());  // no answer queued: the question is cancelled
  EXPECT_EQ(dialogs_.SaveQuestions(),
            std::vector<QString>{"The table edits of the mission m.vol are not saved. Save them?"});
  EXPECT_EQ(Cell(1, 1), "21");
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());
  EXPECT_FALSE(QFileInfo::exists(SettingsPath()));  // the closing has not begun

  dialogs_.AnswerSave(SaveChoice::kDiscard);
  EXPECT_TRUE(Close());
  EXPECT_EQ(ReadAllBytes(path_), opened_);
  EXPECT_TRUE(QFileInfo::exists(SettingsPath()));
  EXPECT_EQ(dialogs_.SaveQuestions().size(), 2u);
}

TEST_F(UnsavedWorkTest, NothingUnsavedClosesWithoutAQuestion) {
  // Figures of the object creation window are no file, and a composition undone back to empty
  // holds nothing unsaved.
  AddObject();
  compose()->findChild<QAction*>("UndoAction")->trigger();
  EXPECT_TRUE(Close());
  EXPECT_TRUE(dialogs_.SaveQuestions().empty());
}

TEST_F(UnsavedWorkTest, SaveWritesTheMissionAndAsksWhereTheNewCompositionGoes) {
  Edit(1, 1, "21");
  AddObject();
  EXPECT_TRUE(compose()->HasUnsavedChanges());
  // Asked for the mission alone (before replacing the mission), the composition does not count.
  EXPECT_FALSE(main_window()->ConfirmUnsavedWork(false));
  dialogs_.AnswerSave(SaveChoice::kSave);
  dialogs_.Answer(Kind::kSave, packages_.File("plan"));
  EXPECT_TRUE(Close());
  EXPECT_EQ(dialogs_.SaveQuestions(),
            (std::vector<QString>{"The table edits of the mission m.vol are not saved. Save them?",
                                  "The table edits of the mission m.vol and the map composition "
                                  "are not saved. Save them?"}));
  EXPECT_NE(ReadAllBytes(path_).find(" 10, 21,"), std::string::npos);
  EXPECT_EQ(ReadAllBytes(packages_.File("plan.txt")).substr(0, 9), "3\r\nwell\r\n");
}

TEST_F(UnsavedWorkTest, ACancelledOrFailedSaveKeepsTheProgramOpen) {
  // The composition's save dialog cancelled.
  AddObject();
  dialogs_.AnswerSave(SaveChoice::kSave);
  EXPECT_FALSE(Close());
  EXPECT_EQ(dialogs_.SaveQuestions().back(), "The map composition is not saved. Save it?");
  EXPECT_TRUE(compose()->HasUnsavedChanges());

  // The mission file changed behind the editor's back: its save asks, and Cancel keeps the edits
  // and the program.
  compose()->findChild<QAction*>("UndoAction")->trigger();
  Edit(1, 1, "21");
  game_.Write("m.vol", "POLY \"other\"\r\n");
  dialogs_.AnswerSave(SaveChoice::kSave);
  dialogs_.Answer(Kind::kChoice, "Cancel");
  EXPECT_FALSE(Close());
  EXPECT_TRUE(dialogs_.Errors().empty());
  EXPECT_EQ(ReadAllBytes(game_.File("m.vol")), "POLY \"other\"\r\n");
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());

  // A save that fails is said in the error box and keeps the program open too.
  dialogs_.AnswerSave(SaveChoice::kSave);
  dialogs_.Answer(Kind::kChoice, "Overwrite with the editor's version");
  QDir().mkpath(game_.File("m.vol.bak"));
  EXPECT_FALSE(Close());
  EXPECT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(dialogs_.Unused(), 0u);
}

TEST_F(UnsavedWorkTest, ACellStillBeingTypedCountsAsAnEdit) {
  auto* grid = Find<QTableView>("StringGrid1");
  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  // Typed into the cell's editor, neither Enter pressed nor the cell left.
  const auto type = [&](int row, int column, const QString& text) {
    const QModelIndex index = Model()->index(row - 1, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
  };
  // The close asks about it.
  type(1, 1, "21");
  EXPECT_FALSE(Close());
  EXPECT_EQ(dialogs_.SaveQuestions().size(), 1u);
  EXPECT_EQ(Cell(1, 1), "21");
  // Save mission (its shortcut leaves the editor open) writes it.
  type(2, 6, "9");
  main_window()->findChild<QAction*>("SaveMissionAction")->trigger();
  EXPECT_NE(ReadAllBytes(path_).find(" 10, 21,"), std::string::npos);
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(Cell(2, 6), "9");
  grid->reset();  // the editor goes before the window, as leaving the cell would close it
}

TEST_F(UnsavedWorkTest, AProjectOnceSavedIsSavedAgainWithoutItsDialog) {
  AddObject();
  dialogs_.Answer(Kind::kSave, packages_.File("plan.txt"));
  QTest::mouseClick(compose()->findChild<QPushButton*>("Button4"), Qt::LeftButton);
  EXPECT_FALSE(compose()->HasUnsavedChanges());
  AddObject();  // a second well
  dialogs_.AnswerSave(SaveChoice::kSave);
  EXPECT_TRUE(Close());
  EXPECT_EQ(ReadAllBytes(packages_.File("plan.txt")).substr(0, 3), "4\r\n");
  EXPECT_EQ(dialogs_.Unused(), 0u);
}

TEST_F(UnsavedWorkTest, TheQuestionsButtonsSpeakTheInterfaceLanguage) {
  auto* language = Find<QComboBox>("ComboBox1");
  language->setCurrentIndex(1);
  emit language->activated(1);
  // The standard buttons take their captions from Qt's own translation.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), "Сохранить");
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Discard"), "Discard");
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  Edit(1, 1, "21");
  AddObject();
  EXPECT_FALSE(Close());
  EXPECT_EQ(dialogs_.SaveQuestions().back(),
            "Изменения таблицы миссии m.vol и компоновка карты не сохранены. Сохранить их?");
  language->setCurrentIndex(0);
  emit language->activated(0);
}

}  // namespace
}  // namespace vesk::test
