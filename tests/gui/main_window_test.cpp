/*
 * Runs the three windows through start, language switching, mode tabs and closing, and checks
 * texts, sizes, visibility and the settings file. Most tests write a settings file if they need
 * one, call Start, act on controls found by object name, and read the file again after closing the
 * main window. That file has nine lines: eight folder slots, then the number of the language item.
 * Closing writes it, so its content can be checked only afterwards. OpenMission, declared in the
 * fixture, is defined here for the other window tests as well.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <map>

#include "gui/gui_fixture.h"

namespace vesk::test {

// Both answers must be queued before the click, because the dialogs are asked for while the click
// is being handled. It stands outside the unnamed namespace as a member of the shared fixture.
void WindowsTest::OpenMission(const QString& game_folder, const QString& mission) {
  dialogs_.Answer(Kind::kFolder, game_folder);
  dialogs_.Answer(Kind::kOpen, mission);
  QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
}

namespace {

// Comparing the whole list checks the number and the order of the tabs along with their texts.
QStringList TabTexts(QTabBar* tabs) {
  QStringList out;
  for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
  return out;
}

// Columns count from 0. The model is asked, so a hidden column has a header text too.
QString Header(QTableView* grid, int column) {
  return grid->model()->headerData(column, Qt::Horizontal).toString();
}

TEST_F(WindowsTest, StartsInEnglishInTheMainModeWithTheOtherWindowsHidden) {
  Start();
  EXPECT_EQ(ShownTitle(main_window()), "VeskardVOL");
  EXPECT_EQ(main_window()->size(), QSize(1159, 809));
  EXPECT_EQ(main_window()->minimumSize(), QSize(825, 625));
  EXPECT_EQ(TabTexts(Find<QTabBar>("TabControl1")),
            QStringList({"Main mode", "Object extraction", "Object creating", "Map compositing"}));
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), "Open");
  EXPECT_EQ(Find<QPushButton>("Button7")->text(), "Prt Scr");
  EXPECT_EQ(Find<QCheckBox>("CheckBox4")->text(), "autochange of numbers");
  EXPECT_EQ(Find<QLabel>("Label3")->text(), folder_.Path() + '/');
  auto* grid = Find<QTableView>("StringGrid1");
  EXPECT_EQ(Header(grid, 2), "Width");
  // Column 10 carries no header text and stays hidden in either language.
  EXPECT_EQ(Header(grid, 10), "");
  EXPECT_TRUE(grid->isColumnHidden(10));
  // GridRowCount adds one for the header, so 2 means that the model keeps a single row while no
  // mission is open.
  EXPECT_EQ(GridRowCount(), 2);
  EXPECT_FALSE(Find<QPushButton>("SaveMission")->isEnabled());  // no mission, nothing to save
  EXPECT_EQ(main_window()->Messages().finished, "Finished.");
  EXPECT_EQ(compose()->Messages().compositing_error, "Error!");
  EXPECT_EQ(creation()->Messages().no_poly, "Add POLY!");

  EXPECT_FALSE(main_window()->InExtractionMode());
  EXPECT_TRUE(Find<QWidget>("PanelSG")->isVisible());
  EXPECT_FALSE(Find<QWidget>("PanelExtract")->isVisible());
  // The other two windows exist from the start and are only hidden, which is why their sizes and
  // messages can be read here.
  EXPECT_FALSE(compose()->isVisible());
  EXPECT_FALSE(creation()->isVisible());
  EXPECT_EQ(compose()->size(), QSize(1121, 655));
  EXPECT_EQ(compose()->minimumSize(), QSize(850, 550));
  EXPECT_EQ(creation()->size(), QSize(1017, 655));
  EXPECT_EQ(creation()->minimumSize(), QSize(800, 550));
  // Each window's title names what it shows.
  EXPECT_EQ(ShownTitle(compose()), "Map compositing");
  EXPECT_EQ(ShownTitle(creation()), "Object creating");
  EXPECT_TRUE(dialogs_.History().empty());
}

TEST_F(WindowsTest, SettingsThatSelectRussianRestoreTheFoldersAndTheLanguage) {
  // Written before Start, which reads it. Slot 0 is "/games/one", slot 7 "/pics/", and the 1 in
  // the ninth line selects the second language item, Russian. Folders are taken as they stand,
  // with or without a closing slash.
  folder_.Write("veskvol.ini", Crlf("/games/one\n/missions/\n\n/export/\n\n\n\n/pics/\n1\n"));
  Start();
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), "Открыть");
  EXPECT_EQ(Find<QPushButton>("Button8")->text(), "Сброс");
  EXPECT_EQ(Find<QCheckBox>("CheckBox1")->text(), "Скрыть");
  EXPECT_EQ(Header(Find<QTableView>("StringGrid1"), 4), "сд.влево");
  EXPECT_EQ(main_window()->Messages().finished, "Закончено.");
  EXPECT_EQ(creation()->Messages().no_poly, "Добавьте POLY!");
  EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), 1);
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), "/games/one");
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kCreationPictureFolder), "/pics/");
}

// A file with eight or ten lines is ignored as a whole and without a message: even "/g" in its
// first line is not taken. With nine lines and an unreadable language the folders are kept,
// English is used and the error is shown.
TEST_F(WindowsTest, SettingsFilesThatAreIgnoredOrBrokenFallBackToEnglish) {
  struct Case {
    const char* name;
    std::string content;
    QString game_folder;  // what slot 0 holds afterwards
    int language_item;
    const char* error;  // error box text, or nullptr
  };
  const std::vector<Case> cases = {
      {"ten lines", Crlf("/g\n\n\n\n\n\n\n\n1\n\n"), "", 0, nullptr},
      {"eight lines", Crlf("/g\n\n\n\n\n\n\n\n"), "", 0, nullptr},
      {"bad language", Crlf("/g\n\n\n\n\n\n\n\nru\n"), "/g", 0,
       "'ru' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the errors of the round before. The assignment keeps the object at its address, which
    // the windows hold.
    dialogs_ = ScriptedDialogs();
    folder_.Write("veskvol.ini", c.content);
    Start();
    EXPECT_EQ(Find<QPushButton>("Button1")->text(), "Open");
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), c.language_item);
    EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), c.game_folder);
    const std::vector<QString> errors = dialogs_.Errors();
    if (c.error) {
      // Has to end the test when it fails, since the next line reads the first element.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], c.error);
    } else {
      EXPECT_TRUE(errors.empty());
    }
    // Closing writes the settings file, so it must come before the next round puts its own content
    // there.
    main_window()->close();
  }
}

// The language number 5 names no item, so no caption table is applied and the texts are those
// built into the windows, such as "Сброс 2" where Russian would give "Сброс".
TEST_F(WindowsTest, NoLanguageItemKeepsTheDesignedTextsButStillHidesTheObjectColumn) {
  folder_.Write("veskvol.ini", Crlf(" /g \n\n\n\n\n\n\n\n5\n"));
  Start();
  EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentIndex(), -1);
  EXPECT_EQ(Find<QPushButton>("Button8")->text(), "Сброс 2");
  EXPECT_EQ(Find<QCheckBox>("CheckBox1")->text(), "скрыть");
  EXPECT_EQ(Find<QTabBar>("TabControl1")->tabText(2), "Создание объектов");
  EXPECT_EQ(Header(Find<QTableView>("StringGrid1"), 0), "");
  EXPECT_TRUE(Find<QTableView>("StringGrid1")->isColumnHidden(10));
  EXPECT_EQ(creation()->Messages().no_poly, "Не создано ни одного POLY.");
  main_window()->close();
  // No item selected is stored as 0; the slot with blanks is written back as it was read.
  EXPECT_EQ(ReadAllBytes(SettingsPath()), Crlf(" /g \n\n\n\n\n\n\n\n0\n"));
}

TEST_F(WindowsTest, SwitchingLanguagesBackAndForthAndTypingIntoTheBox) {
  Start();
  auto* combo = Find<QComboBox>("ComboBox1");
  auto* reset2 = Find<QPushButton>("Button8");
  combo->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so the
  // test emits it itself.
  emit combo->activated(1);
  EXPECT_EQ(reset2->text(), "Сброс");
  EXPECT_EQ(Find<QTabBar>("TabControl1")->tabText(0), "Основной режим");
  // Qt's own dialog texts follow, where the system has Qt's Russian translation.
  if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm")) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Отмена");
  }
  combo->setCurrentIndex(0);
  emit combo->activated(0);
  // Switching back has to take Qt's Russian translation out again, or Qt's own dialogs would stay
  // Russian.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  EXPECT_EQ(reset2->text(), "Reset");
  EXPECT_EQ(Find<QTabBar>("TabControl1")->tabText(0), "Main mode");

  // Typing leaves no item selected and every text as it is; the close stores English.
  combo->lineEdit()->setFocus();
  // The box is editable, and a text that matches no item leaves the index at -1.
  QTest::keyClick(combo->lineEdit(), Qt::Key_A);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(reset2->text(), "Reset");
  main_window()->close();
  EXPECT_EQ(ReadAllBytes(SettingsPath()), Crlf("\n\n\n\n\n\n\n\n0\n"));
}

TEST_F(WindowsTest, TabsSwitchModesAndOpenTheOtherWindows) {
  Start();
  auto* tabs = Find<QTabBar>("TabControl1");
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(main_window()->InExtractionMode());
  EXPECT_FALSE(Find<QWidget>("PanelSG")->isVisible());
  EXPECT_TRUE(Find<QWidget>("PanelExtract")->isVisible());
  tabs->setCurrentIndex(0);
  EXPECT_FALSE(main_window()->InExtractionMode());

  // Extraction mode is entered first, so that the return to the main mode can be told from never
  // having left it.
  tabs->setCurrentIndex(1);
  tabs->setCurrentIndex(2);
  EXPECT_TRUE(creation()->isVisible());
  // The last two tabs act like buttons: they open a window and the bar goes back to the first tab.
  // A tab bar signals only a change of tab, so without the return the same tab could not open its
  // window a second time.
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_FALSE(main_window()->InExtractionMode());
  EXPECT_TRUE(Find<QWidget>("PanelSG")->isVisible());

  creation()->close();  // only hides it
  EXPECT_FALSE(creation()->isVisible());
  tabs->setCurrentIndex(3);
  EXPECT_TRUE(compose()->isVisible());
  EXPECT_EQ(tabs->currentIndex(), 0);
  tabs->setCurrentIndex(2);
  EXPECT_TRUE(creation()->isVisible());
}

TEST_F(WindowsTest, ClosingWritesNineLinesWithTheFoldersOfTheRun) {
  TempFolder game;
  const QString mission = game.Write("m.vol", "");
  Start();
  OpenMission(game.Path(), mission);
  bool closed = false;
  // The lambda refers to a local variable. The window is closed within the test, so TearDown finds
  // it hidden and does not close it again after that variable is gone.
  QObject::connect(main_window(), &MainWindow::Closed, [&] { closed = true; });
  main_window()->close();
  EXPECT_TRUE(closed);
  // Slot 0 is the game folder as the dialog gave it, slot 1 the mission's folder with a slash
  // added. Six empty slots follow, then 0 for English.
  EXPECT_EQ(
      ReadAllBytes(SettingsPath()),
      (game.Path() + "\r\n" + game.Path() + "/\r\n\r\n\r\n\r\n\r\n\r\n\r\n0\r\n").toStdString());
}

TEST_F(WindowsTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheProgramStillEnds) {
  // A folder standing where the file should be makes the write fail.
  QDir().mkpath(SettingsPath());
  Start();
  bool closed = false;
  QObject::connect(main_window(), &MainWindow::Closed, [&] { closed = true; });
  main_window()->close();
  EXPECT_TRUE(closed);
  // Only the last error is looked at, as the one that closing reported; others may stand before
  // it.
  ASSERT_FALSE(dialogs_.Errors().empty());
  EXPECT_TRUE(dialogs_.Errors().back().startsWith("Cannot create file \""))
      << dialogs_.Errors().back().toStdString();
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

// Every row of the caption tables names a control that exists, at an index it has, with a text in
// both languages: a misspelt name would otherwise be skipped without a word.
TEST_F(WindowsTest, EveryCaptionRowNamesAnExistingControl) {
  Start();
  const std::map<std::string, QWidget*> forms = {
      {"MainWindow", main_window()}, {"ComposeWindow", compose()}, {"CreationWindow", creation()}};
  for (const CaptionRow& row : CaptionTable()) {
    SCOPED_TRACE(std::string(row.form) + " " + row.control + " " + std::to_string(row.index));
    // Must stop the test on an unknown form name, because at() would throw on the next line.
    ASSERT_TRUE(forms.count(row.form));
    QWidget* form = forms.at(row.form);
    // findChild searches the descendants only, so a row for the window's own title has to be
    // matched against the window itself.
    QObject* control = form->objectName() == QLatin1String(row.control)
                           ? form
                           : form->findChild<QObject*>(QString::fromLatin1(row.control));
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(row.Text(Language::kRussian).isEmpty());
    EXPECT_FALSE(row.Text(Language::kEnglish).isEmpty());
    // A negative index marks a text for the control as a whole, with no position to check.
    if (row.index < 0) continue;
    // The -1 stays when the control is not a tab bar, item view or combo box, and then every index
    // from 0 up fails the check below. A bar with four tabs accepts 0 to 3.
    int count = -1;
    if (auto* tabs = qobject_cast<QTabBar*>(control)) count = tabs->count();
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
      count = view->model()->columnCount();
    if (auto* combo = qobject_cast<QComboBox*>(control)) count = combo->count();
    EXPECT_LT(row.index, count);
  }
}

}  // namespace
}  // namespace vesk::test
