// What users of desktop programs expect of the windows: menus with mnemonics and the keys shown,
// the standard keys, Help and About, Reload, the windows' icon, their places kept from one run to
// the next, Tab leaving the tile table and names for screen readers.

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <set>

#include "gui/map_fixture.h"
#include "shared/translation.h"
#include "shared/view_preferences.h"
#include "veskvol_build.h"
#include "widgets/dialogs.h"
#include "widgets/line_memo.h"
#include "widgets/menu_items.h"

namespace vesk::test {
namespace {

// The letter after a text's "&" (lower case), or none.
std::optional<QChar> Mnemonic(const QString& text) {
  // Stopping one short of the end means a lone "&" at the end is never read past. An "&&" stands
  // for a plain ampersand, so both of its characters are skipped: in "A && &B" the pair at 2 and 3
  // is passed over and the "&" at 5 gives 'b'.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return std::nullopt;
}

// Adds to the map view fixture what these tests share: all three windows at once, a language
// switch through the box a user would use, items found by object name, and a start that goes
// through the placing of windows.
class DesktopTest : public MapViewTest {
 protected:
  // Asks for the windows on each call instead of keeping them, because StartPlaced puts a new set
  // in their place.
  std::vector<QWidget*> Windows() { return {main_window(), compose(), creation()}; }
  // Index 0 is English and 1 is Russian. QComboBox emits activated only for a user's choice, not
  // for setCurrentIndex, so the signal is emitted by hand; it also goes out when the index was
  // current already.
  void SelectLanguage(int index) {
    auto* box = Find<QComboBox>("ComboBox1");
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // googletest's ASSERT macros need a function returning void, so a missing item is recorded as a
  // failure here and null still goes back to the caller.
  static QAction* ActionOf(QWidget* window, const char* name) {
    auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // Makes the windows as the program does: placed before the main window is first shown.
  void StartPlaced(QRect available) {
    AppEnvironment environment;
    environment.dialogs = &dialogs_;
    environment.program_folder = folder_.Path() + '/';
    environment.settings_folder = folder_.Path() + '/';
    // From here main_window() and the other accessors give the new windows. Widgets found before
    // this call belong to the earlier set and must be looked up again.
    windows_ = CreateWindows(environment);
    // The test passes the screen area in, so the expected places don't depend on the monitor the
    // test runs on.
    FitWindowsToScreen(windows_, available);
    main_window()->show();
    // Lets the pending show, resize and layout events run, so that sizes and splitter parts read
    // afterwards are settled.
    QApplication::processEvents();
  }
};

TEST_F(DesktopTest, EveryMenuAndItemHasItsOwnMnemonicInBothLanguages) {
  Start();
  // The letters sit in the translated texts, so a set that is free of clashes in one language can
  // still clash in the other.
  for (const int language : {0, 1}) {
    SelectLanguage(language);
    for (QWidget* window : Windows()) {
      const std::string where = window->objectName().toStdString() + " " + std::to_string(language);
      auto* bar = window->findChild<QMenuBar*>(QStringLiteral("MenuBar"));
      ASSERT_NE(bar, nullptr) << where;
      std::vector<QMenu*> menus;
      // Insert reports false in .second for a letter already held. Mnemonic gives lower case, so
      // "&File" and "&find" would count as a clash.
      std::set<QChar> bar_letters;
      for (QAction* top : bar->actions()) {
        const std::optional<QChar> letter = Mnemonic(top->text());
        ASSERT_TRUE(letter) << where << " " << top->text().toStdString();
        EXPECT_TRUE(bar_letters.insert(*letter).second)
            << where << " " << top->text().toStdString();
        menus.push_back(top->menu());
      }
      // The list grows while it is walked: a submenu found below is appended and gets its own pass
      // later. Hence the index and the size read anew each time; push_back could invalidate
      // iterators. Each menu starts with an empty letter set, as letters need to differ only
      // within one menu.
      for (size_t m = 0; m < menus.size(); ++m) {
        std::set<QChar> letters;
        for (QAction* item : menus[m]->actions()) {
          if (item->isSeparator() || item->objectName() == QLatin1String("RecentMission")) continue;
          if (item->menu()) menus.push_back(item->menu());
          const std::optional<QChar> letter = Mnemonic(item->text());
          ASSERT_TRUE(letter) << where << " " << item->text().toStdString();
          EXPECT_TRUE(letters.insert(*letter).second) << where << " " << item->text().toStdString();
        }
      }
    }
  }
  // Alt+F opens the File menu.
  SelectLanguage(0);
  // The loop above ended in Russian, where the File menu's letter is another one, so English is
  // chosen again first. Qt matches Alt+letter against the active window.
  main_window()->activateWindow();
  QTest::keyClick(main_window(), Qt::Key_F, Qt::AltModifier);
  auto* file_menu = Find<QMenu>("FileMenu");
  EXPECT_TRUE(file_menu->isVisible());
  // An open popup menu takes keyboard and mouse input, so it is not left open.
  file_menu->close();
}

TEST_F(DesktopTest, TheItemsTakeTheStandardKeysWorkAnywhereInTheWindowAndShowThem) {
  Start();
  // The standard keys differ between platforms, so they are asked of Qt and not written out. A
  // platform may have none for some entry; the loop over the wanted keys then checks nothing, but
  // the item must still have some shortcut.
  const auto keys = [](QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); };
  const struct {
    const char* window;
    const char* item;
    QList<QKeySequence> wanted;  // each of these among the item's keys
  } cases[] = {
      {"Form1", "OpenAction", keys(QKeySequence::Open)},
      {"Form1", "SaveMissionAction", keys(QKeySequence::Save)},
      {"Form1", "QuitAction", keys(QKeySequence::Quit)},
      {"Form1", "ReloadAction", {QKeySequence(Qt::Key_F5)}},
      {"Form1", "UndoAction", keys(QKeySequence::Undo)},
      {"Form1",
       "RedoAction",
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}},
      {"Form1", "ZoomInItem", {QKeySequence(Qt::CTRL | Qt::Key_Plus)}},
      {"Form1", "ZoomOutItem", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
      {"Form1", "ZoomActualItem", {QKeySequence(Qt::CTRL | Qt::Key_0)}},
      {"Form1", "ShowGeometryAction", {QKeySequence(Qt::CTRL | Qt::Key_G)}},
      {"Form1", "DuplicateAction", {QKeySequence(Qt::CTRL | Qt::Key_D)}},
      {"Form1", "DeleteAction", keys(QKeySequence::Delete)},
      {"Form1", "CopyTilesAction", keys(QKeySequence::Copy)},
      {"Form1", "PasteTilesAction", keys(QKeySequence::Paste)},
      {"Form1", "AddTileAction", {QKeySequence(Qt::Key_Insert)}},
      {"Form1", "ShortcutsAction", keys(QKeySequence::HelpContents)},
      {"Form2", "RedoAction", {QKeySequence(Qt::CTRL | Qt::Key_Y)}},
      {"Form2", "ZoomInItem", keys(QKeySequence::ZoomIn)},
      {"Form3", "UndoAction", keys(QKeySequence::Undo)},
      {"Form3", "ZoomOutItem", keys(QKeySequence::ZoomOut)},
  };
  for (const auto& c : cases) {
    // The table names windows by object name. A name that matches none of the three leaves this
    // null, and ActionOf uses it without a check, so new rows must use Form1, Form2 or Form3.
    QWidget* window = nullptr;
    for (QWidget* candidate : Windows()) {
      if (candidate->objectName() == QLatin1String(c.window)) window = candidate;
    }
    QAction* item = ActionOf(window, c.item);
    ASSERT_NE(item, nullptr);
    // The item may have more keys than the wanted ones; only a missing key fails.
    for (const QKeySequence& key : c.wanted) {
      EXPECT_TRUE(item->shortcuts().contains(key)) << c.item << " " << key.toString().toStdString();
    }
    // A menu shows the item's keys beside its text; they work wherever the focus is in the window.
    EXPECT_FALSE(item->shortcut().isEmpty()) << c.item;
    // Being in a menu is not enough here: the action must also be added to the window itself. The
    // ambiguity check below relies on this too, since it walks window->actions().
    EXPECT_TRUE(window->actions().contains(item)) << c.item;
    EXPECT_EQ(item->shortcutContext(), Qt::WindowShortcut) << c.item;
    EXPECT_FALSE(item->associatedObjects().isEmpty()) << c.item;
  }
  // The window-wide keys of one window are not ambiguous: no two items share one.
  for (QWidget* window : Windows()) {
    // One set for each window, because the same key may serve in several: Ctrl+Y is Redo in both
    // Form1 and Form2. Within one window Qt treats a shared key as ambiguous and triggers neither
    // action.
    std::set<QString> taken;
    for (QAction* action : window->actions()) {
      if (action->shortcutContext() != Qt::WindowShortcut) continue;
      for (const QKeySequence& key : action->shortcuts()) {
        EXPECT_TRUE(taken.insert(key.toString()).second)
            << window->objectName().toStdString() << " " << key.toString().toStdString();
      }
    }
  }
}

TEST(QuestionButtonsTest, EachButtonGetsAMnemonicNotTakenBefore) {
  // "Overwrite" takes 'o', so "Open" moves on to its next letter and becomes "O&pen". In the third
  // row the 's' marked in "&Skip" counts as taken even for the text before it, giving "S&ave", and
  // "- S s" has no free letter left and stays unmarked.
  const struct {
    QStringList texts;
    QStringList marked;
  } cases[] = {
      {{"Reload and lose the edits", "Keep mine"}, {"&Reload and lose the edits", "&Keep mine"}},
      {{"Overwrite", "Open", "Cancel"}, {"&Overwrite", "O&pen", "&Cancel"}},
      // A letter a text marks already is kept and taken; signs and blanks are passed over.
      {{"Save", "&Skip", "- S s"}, {"S&ave", "&Skip", "- S s"}},
      {{"Загрузить заново", "Оставить мои"}, {"&Загрузить заново", "&Оставить мои"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithMnemonics(c.texts), c.marked) << c.texts.join('|').toStdString();
  }
}

TEST(QuestionButtonsTest, TheUnsavedWorkQuestionsButtonsHaveMnemonics) {
  InstallCatalogue(Language::kEnglish);  // whatever an earlier test of this run chose
  QtDialogs dialogs;
  QStringList shown;
  // AskToSave blocks in the box's own event loop, so the click must be queued before the call. The
  // zero timer fires once that loop runs, when the box is the active modal widget. Capturing by
  // reference works because AskToSave returns only after the click.
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) shown << button->text();
    box->button(QMessageBox::Discard)->click();
  });
  EXPECT_EQ(dialogs.AskToSave(nullptr, QStringLiteral("Save them?")), SaveChoice::kDiscard);
  // The order of a message box's buttons depends on the platform, so the texts are sorted before
  // they are compared.
  shown.sort();
  EXPECT_EQ(shown, QStringList({"&Cancel", "&Discard", "&Save"}));
}

TEST_F(DesktopTest, HelpListsTheKeysAndAboutShowsTheVersionAndTheLicence) {
  Start();
  ActionOf(main_window(), "AboutAction")->trigger();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const QString about = dialogs_.Messages().back();
  EXPECT_TRUE(about.contains(QStringLiteral("VeskVOL " VESK_VERSION))) << about.toStdString();
  EXPECT_TRUE(about.contains(QStringLiteral("MIT"))) << about.toStdString();

  ActionOf(main_window(), "ShortcutsAction")->trigger();
  const QString keys = dialogs_.Messages().back();
  EXPECT_TRUE(keys.startsWith(QStringLiteral("Keyboard shortcuts:"))) << keys.toStdString();
  EXPECT_TRUE(keys.contains(QStringLiteral("Save mission\tCtrl+S"))) << keys.toStdString();
  // The leading newline and the closing tab tie the match to a whole item name at the start of a
  // line.
  const qsizetype redo = keys.indexOf(QStringLiteral("\nRedo\t"));
  ASSERT_GE(redo, 0) << keys.toStdString();
  // Cuts out the line without its newlines. In "a\nRedo\tX\nb" redo is 1 and the next newline is
  // at 8, so 8 - 1 - 1 = 6 characters from 2 on give "Redo\tX". Both keys must stand on this one
  // line.
  const QString redo_line = keys.mid(redo + 1, keys.indexOf('\n', redo + 1) - redo - 1);
  EXPECT_TRUE(redo_line.contains("Ctrl+Shift+Z") && redo_line.contains("Ctrl+Y"))
      << redo_line.toStdString();

  SelectLanguage(1);
  // "[*]" is Qt's placeholder for the unsaved-changes mark; windowTitle() returns it as written.
  EXPECT_EQ(compose()->windowTitle(), "[*]Компоновка карты");
  EXPECT_EQ(creation()->windowTitle(), "Создание объектов");
  ActionOf(compose(), "AboutAction")->trigger();
  EXPECT_TRUE(dialogs_.Messages().back().startsWith(QStringLiteral("VeskVOL " VESK_VERSION)));
  EXPECT_TRUE(dialogs_.Messages().back().contains(QStringLiteral("лицензии MIT")));
  ActionOf(creation(), "ShortcutsAction")->trigger();
  EXPECT_TRUE(dialogs_.Messages().back().contains(QStringLiteral("\nОтменить\tCtrl+Z")))
      << dialogs_.Messages().back().toStdString();
}

TEST_F(DesktopTest, ReloadReadsTheFileAgainAndAsksFirstWhenTheTableHoldsEdits) {
  OpenGame(kMission);
  const QString path = game_.File("m.vol");
  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  QAbstractItemModel* model = Find<QTableView>("StringGrid1")->model();
  // Cell counts rows from one higher than the model: the model's row 0 is read below as Cell(1,
  // 0).
  ASSERT_TRUE(model->setData(model->index(0, 0), "11"));

  // Keeping the edits changes nothing; reloading loses them.
  dialogs_.Answer(Kind::kChoice, QStringLiteral("Keep mine"));
  // The answer is set before the key press because the question is asked and answered within this
  // call.
  QTest::keyClick(main_window(), Qt::Key_F5);
  EXPECT_EQ(dialogs_.History().back().text,
            "The table of the mission m.vol has unsaved edits. Reload the file and lose them?");
  EXPECT_EQ(Cell(1, 0), "11");
  std::string changed = kMission;
  // Three values tell the outcomes apart: 10 is the file as first loaded, 11 the edit in the table
  // and 12 the file as it now stands on disk. Only a real second read can put 12 in the cell.
  changed.replace(changed.find("TILE 10,"), 8, "TILE 12,");
  game_.Write("m.vol", Crlf(changed));
  dialogs_.Answer(Kind::kChoice, QStringLiteral("Reload and lose the edits"));
  ActionOf(main_window(), "ReloadAction")->trigger();
  EXPECT_EQ(Cell(1, 0), "12");
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(main_window()->StatusText(), "The mission m.vol was loaded again from disk.");

  // Without edits it asks nothing; a file gone is said in the error box.
  const size_t asked = dialogs_.History().size();
  QFile::remove(path);
  QTest::keyClick(main_window(), Qt::Key_F5);
  // The reload above left no edits, so exactly one new entry is expected and it must be the error;
  // a question asked first would add another.
  ASSERT_EQ(dialogs_.History().size(), asked + 1);
  EXPECT_EQ(dialogs_.History().back().kind, Kind::kError);
}

TEST_F(DesktopTest, TheWindowsCarryTheIconAndTheirPlacesAreKeptFittedToTheScreen) {
  QFile::remove(PreferencesPath());  // what earlier tests of this run left
  Start();
  for (QWidget* window : Windows()) {
    EXPECT_FALSE(window->windowIcon().isNull()) << window->objectName().toStdString();
    // An icon that isn't null may still have no picture to give, so one is drawn at a small size
    // as well.
    EXPECT_FALSE(window->windowIcon().pixmap(16, 16).isNull());
  }
  main_window()->move(40, 50);
  main_window()->resize(900, 650);
  compose()->show();
  compose()->move(60, 70);
  compose()->resize(870, 560);
  QApplication::processEvents();
  // The places are read back instead of assuming 40, 50 and 60, 70, as the window system may
  // adjust a move. The splitter's sizes are read back likewise, since setSizes shares out the
  // space there is.
  const QPoint main_place = main_window()->pos();
  const QPoint compose_place = compose()->pos();
  auto* splitter = Find<QSplitter>("ProblemsSplitter");
  splitter->setSizes({200, 300});
  const QList<int> sizes = splitter->sizes();
  main_window()->close();
  compose()->close();
  // The file was removed at the start, so its presence shows that this run wrote it.
  EXPECT_TRUE(QFileInfo::exists(PreferencesPath()));

  // The next run: the same places where the screen holds them.
  StartPlaced(QRect(0, 0, 1920, 1040));
  EXPECT_EQ(main_window()->size(), QSize(900, 650));
  EXPECT_EQ(main_window()->pos(), main_place);
  EXPECT_EQ(compose()->size(), QSize(870, 560));
  EXPECT_EQ(Find<QSplitter>("ProblemsSplitter")->sizes(), sizes);
  // The creation window was not shown: its designed size.
  EXPECT_EQ(creation()->size(), QSize(1017, 655));
  main_window()->close();

  // A smaller screen: moved into it, made smaller where it does not hold them.
  StartPlaced(QRect(0, 0, 1000, 640));
  EXPECT_EQ(main_window()->size(), QSize(900, 625));  // its smallest height: off the bottom
  // The window's 625 and the 38 pixels added for the frame come to 663, more than 640, so it is
  // put at the top edge. Its width still fits, so x stays.
  EXPECT_EQ(main_window()->pos(), QPoint(main_place.x(), 0));
  EXPECT_EQ(compose()->size(), QSize(870, 560));
  // The fit counts 38 pixels on top of the window's height: 560 + 38 = 598 is within 640, so the
  // size stays and only the top moves up, to 42.
  EXPECT_EQ(compose()->pos(), QPoint(compose_place.x(), 640 - (560 + 38)));
  main_window()->close();
  StartPlaced(QRect(0, 0, 1024, 580));  // smaller than both windows' smallest heights
  EXPECT_EQ(main_window()->size(), QSize(900, 625));
  // 580 - 38 leaves 542, below the smallest height, so the window stops at 550.
  EXPECT_EQ(compose()->size(), QSize(870, 550));
}

TEST_F(DesktopTest, TabLeavesTheTileTableForTheProblemsList) {
  OpenGame(kMission);
  auto* grid = Find<QTableView>("StringGrid1");
  main_window()->activateWindow();
  // Qt reports a focus widget only while the application has an active window; without this the
  // check of the starting focus below could fail.
  QApplication::setActiveWindow(main_window());
  grid->setFocus();
  // Starts in column 0, so that a Tab handled by the table itself would show as a move to another
  // column.
  grid->setCurrentIndex(grid->model()->index(0, 0));
  ASSERT_EQ(QApplication::focusWidget(), grid);
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), grid);
  EXPECT_EQ(grid->currentIndex().column(), 0);  // not the next cell
  EXPECT_EQ(QApplication::focusWidget(), Find<QTableView>("ProblemList"));
}

TEST_F(DesktopTest, TheMapsAndTheTileLinesBoxHaveNamesForScreenReaders) {
  Start();
  // Each row carries its window because ScrollBox1 exists in all three, with a different name in
  // each.
  const struct {
    QWidget* window;
    const char* control;
    const char* english;
    const char* russian;
  } cases[] = {
      {main_window(), "ScrollBox1", "Map", "Карта"},
      {main_window(), "ScrollBox2", "Extraction map", "Карта извлечения"},
      {main_window(), "Memo1", "TILE lines", "Строки TILE"},
      {main_window(), "StringGrid1", "Tile table", "Таблица тайлов"},
      {compose(), "ScrollBox1", "Compositing field", "Поле компоновки"},
      {creation(), "ScrollBox1", "Object surface", "Поле объекта"},
  };
  for (const int language : {0, 1}) {
    SelectLanguage(language);
    for (const auto& c : cases) {
      auto* control = c.window->findChild<QWidget*>(QString::fromLatin1(c.control));
      ASSERT_NE(control, nullptr) << c.control;
      // Asked for again after each language switch, so the names checked are those a screen reader
      // would get now.
      QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(control);
      ASSERT_NE(shown, nullptr) << c.control;
      EXPECT_EQ(shown->text(QAccessible::Name), language ? c.russian : c.english) << c.control;
      EXPECT_NE(shown->role(), QAccessible::NoRole) << c.control;
    }
  }
  // The TILE lines box reads as a read-only text, its value the line the cursor is on.
  auto* memo = Find<LineMemo>("Memo1");
  // Two lines are set so that the value check can tell the cursor's line from the whole text;
  // after SetLines the cursor is on the first.
  memo->SetLines({"TILE 1, 2, 3", "TILE 4, 5, 6"});
  QAccessibleInterface* lines = QAccessible::queryAccessibleInterface(memo);
  EXPECT_EQ(lines->role(), QAccessible::EditableText);
  EXPECT_TRUE(lines->state().readOnly);
  EXPECT_EQ(lines->text(QAccessible::Value), "TILE 1, 2, 3");
}

}  // namespace
}  // namespace vesk::test
