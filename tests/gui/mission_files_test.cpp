// Working with mission files as in a desktop editor: opening again, the recent missions, the
// command line, drops, the title, and following the mission and its pictures on disk.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include "gui/map_fixture.h"
#include "platform/atomic_write.h"
#include "widgets/line_memo.h"

namespace vesk::test {
namespace {

// A second mission for the same game folder: one tile of G.BMP.
const char kOtherMission[] =
    "POLY \"Q\",0,0,2,2,\n"
    "TILE 40, 30, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n";

class MissionFilesTest : public MapViewTest {
 protected:
  QAction* Action(const char* name) { return Find<QAction>(name); }
  QMenu* RecentMenu() { return Find<QMenu>("RecentMenu"); }
  std::vector<QAction*> RecentEntries() {
    std::vector<QAction*> entries;
    for (QAction* action : RecentMenu()->actions()) {
      if (action->objectName() == QLatin1String("RecentMission")) entries.push_back(action);
    }
    return entries;
  }

  // Waits until the window has noticed a change of its files on disk and acted on it.
  void AwaitStatus(const QString& text) {
    QTest::qWaitFor([&] { return main_window()->StatusText() == text; }, 5000);
    EXPECT_EQ(main_window()->StatusText().toStdString(), text.toStdString());
  }
};

TEST_F(MissionFilesTest, OpeningAgainReplacesEverythingTheFirstMissionMade) {
  OpenGame(kMission);
  ASSERT_TRUE(dialogs_.Errors().empty());
  EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());
  EXPECT_EQ(main_window()->windowTitle(), "VeskardVOL - m.vol[*]");
  // Choices, an undoable edit, a zoomed-out overview.
  Find<QListWidget>("ListBox1")->addItem("0");
  Find<QListWidget>("ListBox2")->addItem("1");
  auto* undo = main_window()->findChild<QUndoStack*>();
  undo->push(new QUndoCommand(QStringLiteral("edit")));
  (void)Map()->Overview().PictureOf(QRect(0, 0, 2004, 1504), 0.1);

  const QString other = game_.Write("other.vol", Crlf(kOtherMission));
  OpenMission(game_.Path(), other);
  ASSERT_TRUE(dialogs_.Errors().empty());
  EXPECT_EQ(GridRowCount(), 2);
  EXPECT_EQ(Cell(1, 0), "40");
  EXPECT_EQ(Find<LineMemo>("Memo1")->Text(), "TILE 40, 30, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"");
  EXPECT_EQ(Map()->Count(Role::kImage), 1);
  EXPECT_EQ(Extract()->Count(Role::kImageM), 1);
  EXPECT_EQ(Image(0)->pos(), QPointF(40, 30));
  EXPECT_FALSE(Map()->Overview().IsMade());
  EXPECT_EQ(Map()->sceneRect(), QRectF(0, 0, 44, 34));
  EXPECT_EQ(Find<QListWidget>("ListBox1")->count(), 0);
  EXPECT_EQ(Find<QListWidget>("ListBox2")->count(), 0);
  EXPECT_FALSE(undo->canUndo());
  EXPECT_EQ(main_window()->Document().path, other);
  EXPECT_EQ(main_window()->Document().tiles.size(), 1u);
  EXPECT_EQ(main_window()->windowTitle(), "VeskardVOL - other.vol[*]");

  // A mission that cannot be read leaves the one open whole.
  OpenMission(game_.Path(), game_.File("missing.vol"));
  EXPECT_EQ(dialogs_.Errors(), std::vector<QString>{"File not found"});
  EXPECT_EQ(main_window()->Document().path, other);
  EXPECT_EQ(Map()->Count(Role::kImage), 1);

  // The recent list, newest first, lives beside the settings file, which keeps its nine lines.
  const std::vector<RecentMission> recent = {{other, game_.Path()},
                                             {game_.File("m.vol"), game_.Path()}};
  EXPECT_EQ(main_window()->RecentMissions(), recent);
  main_window()->close();
  EXPECT_EQ(ParseRecentMissions(ReadAllBytes(folder_.File("veskvol-recent.txt"))), recent);
  EXPECT_EQ(SplitSettingsLines(ReadAllBytes(SettingsPath())).size(), 9u);
}

// The folder chosen in an open that opens nothing is not the open mission's game folder: the
// refresh still reads its pictures from where they are, and the settings file keeps that folder.
TEST_F(MissionFilesTest, AnOpenThatOpensNothingKeepsTheGameFolderOfTheOpenMission) {
  OpenGame(kMission);
  ASSERT_TRUE(dialogs_.Errors().empty());
  TempFolder elsewhere;
  const auto open = [&](std::optional<QString> file) {
    dialogs_.Answer(Kind::kFolder, elsewhere.Path());
    dialogs_.Answer(Kind::kOpen, file);
    Find<QPushButton>("Button1")->click();
  };
  const auto refresh_reads_the_pictures = [&] {
    const size_t errors = dialogs_.Errors().size();
    Find<QPushButton>("Button4")->click();
    EXPECT_EQ(dialogs_.Errors().size(), errors) << dialogs_.Errors().back().toStdString();
    EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), game_.Path());
  };
  open(std::nullopt);  // the file dialog cancelled
  EXPECT_EQ(main_window()->Document().path, game_.File("m.vol"));
  refresh_reads_the_pictures();
  // The next browse starts at the open mission's folder.
  open(std::nullopt);
  EXPECT_EQ(dialogs_.Last(Kind::kFolder)->start_folder, game_.Path());

  // A mission that cannot be read leaves the one open, with its folder.
  open(elsewhere.File("missing.vol"));
  EXPECT_EQ(dialogs_.Errors(), std::vector<QString>{"File not found"});
  EXPECT_EQ(main_window()->Document().path, game_.File("m.vol"));
  refresh_reads_the_pictures();
  main_window()->close();
  EXPECT_EQ(SplitSettingsLines(ReadAllBytes(SettingsPath()))[0], game_.Path().toStdString());

  // One that opens from the other folder makes it the game folder.
  Start();
  OpenMission(game_.Path(), game_.File("m.vol"));
  open(elsewhere.Write("e.vol", Crlf(kOtherMission)));
  EXPECT_EQ(main_window()->Document().path, elsewhere.File("e.vol"));
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), elsewhere.Path());
}

TEST_F(MissionFilesTest, TheFileMenuOpensRecentMissionsAndGreysMissingOnes) {
  const QString first = game_.Write("m.vol", Crlf(kMission));
  const QString second = game_.Write("other.vol", Crlf(kOtherMission));
  const QString gone = folder_.File("gone.vol");
  WriteFileAtomic(folder_.File("veskvol-recent.txt"),
                  FormatRecentMissions({{second, game_.Path()}, {gone, game_.Path()}}));
  Start();
  auto* bar = Find<QMenuBar>("MenuBar");
  ASSERT_GE(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
  EXPECT_EQ(bar->actions()[1]->text(), "&Edit");
  EXPECT_EQ(Action("OpenAction")->text(), "&Open...");
  EXPECT_EQ(RecentMenu()->title(), "Open &recent");

  std::vector<QAction*> entries = RecentEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0]->isEnabled());
  EXPECT_FALSE(entries[1]->isEnabled());  // the file is gone
  Find<QAction>("RemoveMissingAction")->trigger();
  ASSERT_EQ(RecentEntries().size(), 1u);

  // Open... asks as the Open button does; a recent entry opens with its own game folder.
  dialogs_.Answer(Kind::kFolder, game_.Path());
  dialogs_.Answer(Kind::kOpen, first);
  Action("OpenAction")->trigger();
  EXPECT_EQ(main_window()->Document().path, first);
  RecentEntries()[1]->trigger();
  EXPECT_TRUE(dialogs_.Errors().empty());
  EXPECT_EQ(main_window()->Document().path, second);
  EXPECT_EQ(Cell(1, 0), "40");
  EXPECT_EQ(dialogs_.History().size(), 2u);  // no further dialog

  // Russian.
  main_window()->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1);
  main_window()->ChangeLanguage();
  EXPECT_EQ(bar->actions()[0]->text(), "&Файл");
  EXPECT_EQ(RecentMenu()->title(), "&Недавние миссии");
  EXPECT_EQ(Find<QAction>("ClearRecentAction")->text(), "&Очистить список");
  Find<QAction>("ClearRecentAction")->trigger();
  EXPECT_TRUE(RecentEntries().empty());
}

TEST_F(MissionFilesTest, ARecentListThatCannotBeWrittenLeavesTheMissionOpen) {
  // A folder where the list's file would go: renaming onto it fails, as on a full disk.
  ASSERT_TRUE(QDir(folder_.Path()).mkdir("veskvol-recent.txt"));
  OpenGame(kMission);
  EXPECT_EQ(main_window()->Document().path, game_.File("m.vol"));
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_TRUE(dialogs_.Errors()[0].startsWith("Cannot create file")) << dialogs_.Errors()[0].toStdString();
  EXPECT_EQ(Cell(1, 0), "10");
  EXPECT_EQ(RecentEntries().size(), 1u);
}

TEST_F(MissionFilesTest, TheCommandLineAndDropsChooseTheGameFolderThatHoldsThePictures) {
  // The mission's own folder holds the pictures; the settings' game folder does not.
  const QString mission = game_.Write("m.vol", Crlf(kMission));
  Start();
  main_window()->OpenAtStart({mission, {}});
  EXPECT_TRUE(dialogs_.History().empty());
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), game_.Path());
  EXPECT_EQ(Map()->Count(Role::kImage), 4);

  // --game wins; a game folder that lacks pictures reports them as a load does.
  TempFolder empty_game;
  main_window()->OpenAtStart({mission, empty_game.Path()});
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), empty_game.Path());
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_TRUE(dialogs_.Errors()[0].startsWith("Cannot open file")) << dialogs_.Errors()[0].toStdString();

  // Nobody holds the pictures: the folder browser asks.
  TempFolder elsewhere;
  const QString lonely = elsewhere.Write("lonely.vol", Crlf(kOtherMission));
  dialogs_.Answer(Kind::kFolder, game_.Path());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(lonely)});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(main_window(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(main_window(), &drop);
  QApplication::processEvents();  // the drop opens once the drag is over
  EXPECT_EQ(dialogs_.Last(Kind::kFolder)->text, "Select folder");
  EXPECT_EQ(main_window()->Document().path, lonely);
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), game_.Path());
  EXPECT_EQ(Cell(1, 0), "40");

  // Other files are not taken.
  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(game_.File("G.BMP"))});
  QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(main_window(), &refused);
  EXPECT_FALSE(refused.isAccepted());

  // A missing mission: the error box, and the editor goes on with what it had.
  main_window()->OpenAtStart({game_.File("none.vol"), {}});
  EXPECT_EQ(dialogs_.Errors().back(), "File not found");
  EXPECT_EQ(main_window()->Document().path, lonely);
}

TEST_F(MissionFilesTest, AMissionChangedOnDiskIsLoadedAgainWhereTheViewWas) {
  OpenGame(kMission);
  const QString mission = game_.File("m.vol");
  Map()->horizontalScrollBar()->setValue(300);
  Map()->verticalScrollBar()->setValue(200);
  ASSERT_EQ(Map()->horizontalScrollBar()->value(), 300);

  // The editor's own save is no change.
  Find<QCheckBox>("CheckBox3")->click();
  auto* model = Find<QTableView>("StringGrid1")->model();
  model->setData(model->index(0, 0), "11");
  Find<QPushButton>("SaveMission")->click();
  QTest::qWait(800);
  main_window()->CheckFilesOnDiskNow();
  EXPECT_EQ(main_window()->StatusText(),
            "The mission is saved; the previous file is kept as m.vol.bak.");

  // A text editor saves by a rename: the table follows, the view stays.
  std::string text = Crlf(kMission);
  text.replace(text.find("TILE 10, 20"), 11, "TILE 12, 20");
  WriteFileAtomic(mission, text);
  AwaitStatus("The mission m.vol changed on disk and was loaded again.");
  EXPECT_EQ(Cell(1, 0), "12");
  EXPECT_EQ(Image(0)->pos(), QPointF(12, 20));
  EXPECT_EQ(Map()->horizontalScrollBar()->value(), 300);
  EXPECT_EQ(Map()->verticalScrollBar()->value(), 200);
  EXPECT_TRUE(dialogs_.Errors().empty());
}

TEST_F(MissionFilesTest, UnsavedEditsAreAskedForBeforeAnotherOpenOrAReload) {
  OpenGame(kMission);
  const QString mission = game_.File("m.vol");
  const QString other = game_.Write("other.vol", Crlf(kOtherMission));
  Find<QCheckBox>("CheckBox3")->click();
  auto* model = Find<QTableView>("StringGrid1")->model();
  model->setData(model->index(0, 0), "11");
  ASSERT_TRUE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(ShownTitle(main_window()), "VeskardVOL - m.vol*");
  EXPECT_TRUE(Action("SaveMissionAction")->isEnabled());

  // Another open: the question comes first; Cancel opens nothing and asks nothing further.
  const size_t shown = dialogs_.History().size();
  main_window()->OpenMissionFile(other, game_.Path());
  EXPECT_EQ(dialogs_.SaveQuestions().size(), 1u);
  EXPECT_EQ(dialogs_.History().size(), shown + 1);
  EXPECT_EQ(main_window()->Document().path, mission);
  EXPECT_EQ(Cell(1, 0), "11");

  // The file changes on disk: keep mine, then reload and lose the edits.
  std::string text = Crlf(kMission);
  text.replace(text.find("TILE 10, 20"), 11, "TILE 13, 20");
  dialogs_.Answer(Kind::kChoice, "Keep mine");
  WriteFileAtomic(mission, text);
  AwaitStatus("Your edits are kept; the file m.vol on disk differs from them.");
  EXPECT_EQ(dialogs_.Last(Kind::kChoice)->text,
            "The mission file m.vol changed on disk, and the table has unsaved edits.");
  EXPECT_EQ(dialogs_.Last(Kind::kChoice)->filter, "Reload and lose the edits|Keep mine");
  EXPECT_EQ(Cell(1, 0), "11");
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());

  dialogs_.Answer(Kind::kChoice, "Reload and lose the edits");
  text.replace(text.find("TILE 13, 20"), 11, "TILE 14, 20");
  WriteFileAtomic(mission, text);
  AwaitStatus("The mission m.vol changed on disk and was loaded again.");
  EXPECT_EQ(Cell(1, 0), "14");
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
  EXPECT_EQ(ShownTitle(main_window()), "VeskardVOL - m.vol");
  EXPECT_FALSE(Action("SaveMissionAction")->isEnabled());

  // Discarding before another open opens it.
  model->setData(model->index(0, 0), "15");
  dialogs_.AnswerSave(SaveChoice::kDiscard);
  main_window()->OpenMissionFile(other, game_.Path());
  EXPECT_EQ(main_window()->Document().path, other);
  EXPECT_FALSE(main_window()->HasUnsavedMissionEdits());
}

TEST_F(MissionFilesTest, ACellStillBeingTypedIsAskedForBeforeAReload) {
  OpenGame(kMission);
  auto* grid = Find<QTableView>("StringGrid1");
  Find<QCheckBox>("CheckBox3")->click();
  const QModelIndex cell = grid->model()->index(0, 0);
  grid->setCurrentIndex(cell);
  grid->edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  editor->setText("11");

  std::string text = Crlf(kMission);
  text.replace(text.find("TILE 10, 20"), 11, "TILE 13, 20");
  dialogs_.Answer(Kind::kChoice, "Keep mine");
  WriteFileAtomic(game_.File("m.vol"), text);
  AwaitStatus("Your edits are kept; the file m.vol on disk differs from them.");
  EXPECT_EQ(Cell(1, 0), "11");
  EXPECT_TRUE(main_window()->HasUnsavedMissionEdits());
  grid->reset();  // the editor goes before the window, as leaving the cell would close it
}

// A reload nobody asked for shows no box: what stopped it is said in the status bar, with the file
// and the line, and in the Problems panel, in the interface's language around the reader's own
// text; the next good reload clears both.
TEST_F(MissionFilesTest, AReloadThatFailsIsReportedInTheStatusBarAndTheProblemsPanel) {
  const char mission[] =
      "POLY \"P\",0,0,0,1,0,0\n"
      "RADIO 5\n"
      "TILE 10, 20, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\n"
      "TILE 30, 40, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\n";
  OpenGame(mission);
  const QString path = game_.File("m.vol");
  auto* problems = Find<QTableView>("ProblemList");
  const auto language = [this](int index) {
    Find<QComboBox>("ComboBox1")->setCurrentIndex(index);
    emit Find<QComboBox>("ComboBox1")->activated(index);
  };
  // Written half way: the last TILE line stops after its X.
  const std::string complete = Crlf(mission);
  const std::string half = complete.substr(0, complete.rfind(" 40, 4"));
  const size_t errors = dialogs_.Errors().size();
  struct Case {
    int language;
    const char* failed;
    const char* reloaded;
    const char* title;
  };
  const Case cases[] = {
      {0,
       "The mission m.vol changed on disk but could not be loaded again: line 4: '' is not a "
       "valid integer value",
       "The mission m.vol changed on disk and was loaded again.",
       "Problems (0 errors, 0 warnings)"},
      {1,
       "Миссия m.vol изменилась на диске, но не загружена заново: строка 4: '' is not a valid "
       "integer value",
       "Миссия m.vol изменилась на диске и загружена заново.",
       "Проблемы (ошибок: 0, предупреждений: 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    language(c.language);
    QSignalSpy checked(main_window(), &MainWindow::ProblemsShown);
    WriteFileAtomic(path, half);
    AwaitStatus(c.failed);
    EXPECT_EQ(dialogs_.Errors().size(), errors);
    ASSERT_TRUE(checked.wait(5000));
    ASSERT_EQ(problems->model()->rowCount(), 1);
    EXPECT_EQ(problems->model()->index(0, 0).data().toString(), "4");
    // Open as far as the reload got: the table holds the tile before, the map no picture.
    EXPECT_EQ(Cell(1, 0), "10");
    EXPECT_EQ(Map()->Count(Role::kImage), 0);

    // Completed, it loads: the status and the panel say so.
    checked.clear();
    WriteFileAtomic(path, complete);
    AwaitStatus(c.reloaded);
    ASSERT_TRUE(checked.wait(5000));
    EXPECT_EQ(Find<QGroupBox>("ProblemsPanel")->title().toStdString(), c.title);
    EXPECT_EQ(Image(1)->pos(), QPointF(30, 40));
    EXPECT_EQ(dialogs_.Errors().size(), errors);
  }
}

TEST_F(MissionFilesTest, PicturesChangedOnDiskRedrawTheirTilesOnly) {
  const char mission[] =
      "POLY \"P\",0,0,1,1,\n"
      "TILE 0, 0, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\n"
      "TILE 10, 0, 4, 4, 0, 0, 0, \"NEW.BMP\",\"   \"\n"
      "TILE 20, 0, 4, 4, 0, 0, 0, \"g.BMP\",\"X  \"\n";
  OpenGame(mission);
  ASSERT_EQ(dialogs_.Errors().size(), 1u);  // NEW.BMP is missing: the load stops there
  const QImage untouched = Image(0)->Picture();

  // Repainted in place: every tile of that file is drawn from the new pixels.
  QImage blue(4, 4, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 255));
  {
    QFile file(game_.File("G.BMP"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(BmpBytes(blue)));
  }
  AwaitStatus("Tiles redrawn from pictures changed on disk: 1 (G.BMP, g.BMP).");
  EXPECT_EQ(Shown({1, 1}), qRgb(0, 0, 255));
  EXPECT_NE(Image(0)->Picture(), untouched);

  // The missing picture appears: its tile is drawn.
  QImage green(4, 4, QImage::Format_RGB32);
  green.fill(qRgb(0, 255, 0));
  SaveBmp(game_, "new.bmp", green);
  AwaitStatus("Tiles redrawn from pictures changed on disk: 1 (NEW.BMP).");
  EXPECT_EQ(Shown({11, 1}), qRgb(0, 255, 0));
  EXPECT_EQ(dialogs_.Errors().size(), 1u);

  // A file cell edited and refreshed: the tile follows the file it names now.
  Find<QCheckBox>("CheckBox3")->click();
  auto* model = Find<QTableView>("StringGrid1")->model();
  model->setData(model->index(0, kColFile), "NEW.BMP");
  Find<QPushButton>("Button4")->click();
  EXPECT_EQ(Shown({1, 1}), qRgb(0, 255, 0));
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  WriteFileAtomic(game_.File("new.bmp"), BmpBytes(red));
  AwaitStatus("Tiles redrawn from pictures changed on disk: 2 (NEW.BMP).");
  EXPECT_EQ(Shown({1, 1}), qRgb(255, 0, 0));
  EXPECT_EQ(Shown({11, 1}), qRgb(255, 0, 0));
}

// A tile that takes its size from its picture (Width and Height 0), whose picture is missing at
// the open: when the files appear it is drawn at the picture's size, and a refresh draws it too.
TEST_F(MissionFilesTest, APictureMissingAtTheOpenIsDrawnWhenItAppears) {
  const char mission[] =
      "POLY \"P\",0,0,1,1,\n"
      "TILE 0, 0, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\n"
      "TILE 20, 10, 0, 0, 0, 0, 0, \"TOWER.RLE\",\"   \"\n";
  for (const bool by_refresh : {false, true}) {
    SCOPED_TRACE(by_refresh ? "refresh" : "watch");
    const size_t errors = dialogs_.Errors().size();
    OpenGame(mission);
    ASSERT_EQ(dialogs_.Errors().size(), errors + 1);  // the tower's picture is missing
    const QRgb background = Shown({22, 12});
    // A tower of 6 x 8 pixels, its mask black at the probed corner (1, 1): the key colour.
    QImage tower(6, 8, QImage::Format_RGB32);
    tower.fill(qRgb(200, 100, 0));
    tower.setPixel(1, 1, qRgb(9, 9, 9));
    SaveBmp(game_, "Tower.mask.bmp", MaskWithBlack(6, 8, {{1, 1}}));
    SaveBmp(game_, "Tower.bmp", tower);
    if (by_refresh) {
      // Before the watch has noticed the files (no event is handled in between).
      Find<QPushButton>("Button4")->click();
    } else {
      AwaitStatus("Tiles redrawn from pictures changed on disk: 1 (TOWER.BMP, TOWER.MASK.BMP).");
    }
    EXPECT_EQ(Shown({22, 12}), qRgb(200, 100, 0));
    EXPECT_EQ(Shown({25, 17}), qRgb(200, 100, 0));  // the far corner: the picture's size
    EXPECT_EQ(Shown({21, 11}), background);         // the key colour lets the map show through
    EXPECT_EQ(Shown({26, 12}), background);         // beyond the picture's width
    EXPECT_EQ(Cell(2, kColWidth), "6");
    EXPECT_EQ(Cell(2, kColHeight), "8");
    EXPECT_EQ(Image(1)->Rect(), QRect(20, 10, 6, 8));
    // A later refresh keeps it drawn.
    Find<QPushButton>("Button4")->click();
    EXPECT_EQ(Shown({25, 17}), qRgb(200, 100, 0));
    TearDown();
    QFile::remove(game_.File("Tower.bmp"));
    QFile::remove(game_.File("Tower.mask.bmp"));
  }
}

// Pictures read again in the background report as the reload does: the Problems panel follows
// what the files on disk now hold, and a picture that cannot be read shows no box.
TEST_F(MissionFilesTest, PicturesReadInTheBackgroundKeepTheProblemsPanelUpToDate) {
  const char mission[] =
      "POLY \"P\",0,0,0,1,0,0\n"
      "RADIO 5\n"
      "TILE 0, 0, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\n"
      "TILE 10, 0, 4, 4, 0, 0, 0, \"NEW.BMP\",\"   \"\n";
  OpenGame(mission);
  const size_t errors = dialogs_.Errors().size();  // the open's box for the missing picture
  auto* problems = Find<QTableView>("ProblemList");
  QSignalSpy checked(main_window(), &MainWindow::ProblemsShown);
  const auto problem_lines = [&] {
    EXPECT_TRUE(checked.wait(5000));
    checked.clear();
    QStringList lines;
    for (int r = 0; r < problems->model()->rowCount(); ++r) {
      lines.push_back(problems->model()->index(r, 0).data().toString());
    }
    return lines;
  };
  ASSERT_EQ(problem_lines(), QStringList{"4"});

  SaveBmp(game_, "new.bmp", DistinctPicture(4, 4, 5));
  AwaitStatus("Tiles redrawn from pictures changed on disk: 1 (NEW.BMP).");
  EXPECT_EQ(problem_lines(), QStringList{});

  WriteFileAtomic(game_.File("G.BMP"), "not a picture");
  QTest::qWaitFor([&] { return !main_window()->StatusText().startsWith("Tiles"); }, 5000);
  EXPECT_TRUE(
      main_window()->StatusText().startsWith("Pictures changed on disk but were not "
                                             "redrawn: "))
      << main_window()->StatusText().toStdString();
  EXPECT_EQ(problem_lines(), QStringList{"3"});
  EXPECT_EQ(dialogs_.Errors().size(), errors);
}

TEST(CommandLineTest, TakesAGameFolderAndOneMission) {
  struct Case {
    QStringList arguments;
    std::optional<int> exit_code;
    QString mission;
    QString game;
  };
  const Case cases[] = {
      {{}, std::nullopt, "", ""},
      {{"m.vol"}, std::nullopt, "m.vol", ""},
      {{"--game", "/g", "m.vol"}, std::nullopt, "m.vol", "/g"},
      {{"m.vol", "--game=/g"}, std::nullopt, "m.vol", "/g"},
      {{"--", "--odd.vol"}, std::nullopt, "--odd.vol", ""},
      {{"a.vol", "b.vol"}, 1, "", ""},
      {{"--bogus"}, 1, "", ""},
      {{"--game"}, 1, "", ""},
      {{"--version"}, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CommandLine parsed = ParseCommandLine(QStringList{"veskvol"} + c.arguments);
    EXPECT_EQ(parsed.exit_code, c.exit_code) << parsed.output.toStdString();
    EXPECT_EQ(parsed.request.mission, c.mission);
    EXPECT_EQ(parsed.request.game_folder, c.game);
  }
  const char* help[] = {"veskvol", "--game", "/g", "-h"};
  const char* plain[] = {"veskvol", "--game", "/g", "--", "--help"};
  EXPECT_TRUE(AsksHelpOrVersion(4, help));
  EXPECT_FALSE(AsksHelpOrVersion(5, plain));
}

TEST(CommandLineTest, HelpAndVersionNeedNoDisplay) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const QByteArray display = qgetenv("DISPLAY");
  qputenv("QT_QPA_PLATFORM", "xcb");
  qunsetenv("DISPLAY");
  const ToolRun help = RunToolProcess(QStringLiteral(VESK_EDITOR_PATH), {"--help"});
  const ToolRun version = RunToolProcess(QStringLiteral(VESK_EDITOR_PATH), {"--version"});
  qputenv("QT_QPA_PLATFORM", platform);
  if (!display.isEmpty()) qputenv("DISPLAY", display);
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--game <DIR>"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("[MISSION]"), std::string::npos);
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("VeskVOL ", 0), 0u) << version.out;
}

}  // namespace
}  // namespace vesk::test
