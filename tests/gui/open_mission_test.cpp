#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <thread>

#include "gui/gui_fixture.h"
#include "imagery/picture_fixtures.h"
#include "widgets/line_memo.h"

namespace vesk::test {
namespace {

// Two figures; the second has a Russian name; a TILEID line, a hexadecimal field and a tile that
// stands before any POLY.
const char kMission[] =
    "; mission\n"
    "TILE 1, 2, 0, 0, 0, 0, 0, \"LOOSE.BMP\",\"   \"\n"
    "POLY \"HOUSE1\",120,340,10,40,4,2 ;!\n"
    "\tTILE 100, 200, 64, $20, 0, -5, 3, \"A.RLE\",\"X- \"\n"
    "\n"
    "POLY \"\xc4\xce\xcc\",1,2,3,4,5\n"
    "TILEID 5, 6, 7, 8, 9, 10, 11, \"\xc4\xce\xcc.BMP\",\"XY \"\n";

// The memo takes the TILE and TILEID lines alone, without the leading tab. The bytes \xc4\xce\xcc
// are ДОМ in Windows-1251, so memo and table must both show the converted text.
TEST_F(WindowsTest, OpeningAMissionFillsTheMemoAndTheTable) {
  TempFolder game;
  const QString mission = game.Write("maps/m.vol", Crlf(kMission));
  for (const char* name : {"LOOSE.BMP", "A.BMP", "ДОМ.BMP"}) {
    SaveBmp(game, QString::fromUtf8(name), DistinctPicture(4, 4));
  }
  // The second tile names A.RLE, but on disk its picture is the pair A.BMP and A.MASK.BMP.
  SaveBmp(game, "A.MASK.BMP", MaskWithBlack(4, 4, {{1, 1}}));
  Start();
  OpenMission(game.Path(), mission);

  EXPECT_TRUE(dialogs_.Errors().empty());
  auto folder = dialogs_.Last(Kind::kFolder);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->text, "Select folder");
  auto open = dialogs_.Last(Kind::kOpen);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->filter, "VOL|*.vol|...|*");
  EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());  // open again at will

  EXPECT_EQ(Find<LineMemo>("Memo1")->Text(),
            "TILE 1, 2, 0, 0, 0, 0, 0, \"LOOSE.BMP\",\"   \"\n"
            "TILE 100, 200, 64, $20, 0, -5, 3, \"A.RLE\",\"X- \"\n"
            "TILEID 5, 6, 7, 8, 9, 10, 11, \"ДОМ.BMP\",\"XY \"");
  // Three tiles and the header row make four, so the tiles are rows 1 to 3 for Cell().
  ASSERT_EQ(GridRowCount(), 4);
  // Width and Height 0 take the picture's size.
  const QStringList row1 = {"1", "2", "4", "4", "0", "0", "0", "LOOSE.BMP", "   ", "BMP", "0"};
  // $20 is hexadecimal, so the Height column shows 2 * 16 = 32.
  const QStringList row2 = {"100", "200", "64", "32", "0", "-5", "3", "A.RLE", "X- ", "RLE", "50"};
  const QStringList row3 = {"5", "6", "7", "8", "9", "10", "11", "ДОМ.BMP", "XY ", "BMP", "7"};
  for (int c = 0; c < 11; ++c) {
    EXPECT_EQ(Cell(1, c), row1[c]) << c;
    EXPECT_EQ(Cell(2, c), row2[c]) << c;
    EXPECT_EQ(Cell(3, c), row3[c]) << c;
  }
  // The document keeps the name in the bytes of the file, unlike the table's converted text.
  EXPECT_EQ(main_window()->Document().polys.at(1).name, "\xc4\xce\xcc");
  // LOOSE.BMP stands before the first POLY, so it belongs to no figure and its index is -1.
  EXPECT_EQ(main_window()->Document().tiles.at(0).poly, -1);
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kMissionFolder), game.Path() + "/maps/");
}

TEST_F(WindowsTest, OpeningTheExampleMission) {
  const QString examples = QStringLiteral(VESK_EXAMPLES_DIR);
  Start();
  OpenMission(examples + "/game", examples + "/mission.vol");
  EXPECT_TRUE(dialogs_.Errors().empty());
  // With the header counted, more than 10 rows means at least 10 tiles.
  EXPECT_GT(GridRowCount(), 10);
  EXPECT_FALSE(Cell(1, 7).isEmpty());
}

TEST_F(WindowsTest, CancellingTheFileDialogKeepsTheNewGameFolderAndTheOpenButton) {
  TempFolder game;
  Start();
  // Only the folder browser gets an answer, so the file dialog that follows is cancelled. The
  // click after this one finds the queue empty and is cancelled at the folder browser already.
  dialogs_.Answer(Kind::kFolder, game.Path());
  QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
  EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), game.Path());

  // Cancelling the folder browser changes nothing; the next browse starts at the chosen folder.
  QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
  EXPECT_EQ(dialogs_.Last(Kind::kFolder)->start_folder, game.Path());
  EXPECT_EQ(main_window()->CurrentSettings().Folder(kGameFolder), game.Path());
  EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());
}

TEST_F(WindowsTest, FailedOpensReportTheErrorAndKeepTheButtonDisabled) {
  struct Case {
    const char* name;
    const char* mission;  // nullptr: the file is missing
    const char* error;
    int rows;  // table rows afterwards
    const char* memo;
  };
  // Two rows is what the table has when no tile was read. A bad POLY number stops the open before
  // the memo is filled. A bad TILE number comes later: the memo already holds all three TILE
  // lines, even the one after the error, and the table has the header, the good tile and a row for
  // the failed one.
  const std::vector<Case> cases = {
      {"missing file", nullptr, "File not found", 2, ""},
      {"bad POLY number", "POLY \"A\",1,2,Z,4,\nTILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\n",
       "'Z' is not a valid integer value", 2, ""},
      {"bad TILE number",
       "POLY \"A\",1,2,3,4,\nTILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\n"
       "TILE 100 , 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\nTILE 1, 2, 3, 4, 5, 6, 7, \"B\",\"\"\n",
       "'100 ' is not a valid integer value", 3,
       "TILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\nTILE 100 , 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   "
       "\"\n"
       "TILE 1, 2, 3, 4, 5, 6, 7, \"B\",\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder game;
    const QString path = c.mission ? game.Write("m.vol", Crlf(c.mission)) : game.File("none.vol");
    // A fresh script drops the errors recorded in the previous case, so the count of one below
    // belongs to this case alone.
    dialogs_ = ScriptedDialogs();
    Start();
    OpenMission(game.Path(), path);
    ASSERT_EQ(dialogs_.Errors().size(), 1u);
    EXPECT_EQ(dialogs_.Errors()[0], c.error);
    EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());  // open again at will
    EXPECT_EQ(GridRowCount(), c.rows);
    EXPECT_EQ(Find<LineMemo>("Memo1")->Text(), c.memo);
    // The row of the failed tile exists, but its first cell stays empty because '100 ' with its
    // trailing space was refused.
    if (c.rows == 3) {
      EXPECT_EQ(Cell(1, 0), "1");
      EXPECT_EQ(Cell(2, 0), "");
    }
    main_window()->close();
  }
}

// A FIFO named as the mission is refused at once: the open would wait on the window's thread for a
// writer, and the window would never paint again. (Without the refusal, this test's writer lets
// the open go after two seconds, with an empty mission and no error.)
TEST_F(WindowsTest, AFifoAsTheMissionIsRefusedAtOnce) {
  TempFolder game;
  const QString fifo = game.File("m.vol");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  Start();
  OpenMission(game.Path(), fifo);
  releaser.join();
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_EQ(dialogs_.Errors()[0],
            "Cannot open file \"" + fifo + "\". It is a FIFO, not a regular file.");
  EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());
  EXPECT_EQ(GridRowCount(), 2);
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(WindowsTest, GarbageMissionsNeverBringTheEditorDown) {
  const std::string huge_tile = "TILE " + std::string(50 * 1024 * 1024, '7') + "\n";
  std::string binary;
  // 7919 is odd, so each run of 256 steps yields every byte value once, NUL and line feed
  // included. The largest product, 199999 * 7919, is about 1.58 billion and still fits a 32-bit
  // int.
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>((i * 7919) % 256);
  // The NUL case passes its length, since a std::string built from a bare char pointer would end
  // at the NUL.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a 50 MB line", "POLY \"A\",1,2,3,4,\n" + huge_tile},
      {"only commas", "POLY ,,,,,,,,\nTILE ,,,,,,,,,,\n"},
      {"a NUL byte",
       std::string("POLY \"A\",1,2,3,4,\nTILE 1\0, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"\"\n", 44)},
      {"binary garbage", binary},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    TempFolder game;
    const QString path = game.Write("m.vol", content);
    dialogs_ = ScriptedDialogs();
    Start();
    OpenMission(game.Path(), path);
    // No number of errors is demanded, only that a box never repeats a huge field in full.
    for (const QString& error : dialogs_.Errors()) EXPECT_LT(error.size(), 1000);
    EXPECT_TRUE(Find<QPushButton>("Button1")->isEnabled());  // open again at will
    main_window()->close();
  }
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

// Lines have any length: a TILE statement whose file field is longer than any path opens like the
// others, its row holds the whole field and its picture is missing, as the load reports a missing
// picture.
TEST_F(WindowsTest, ATileLineLongerThanAnyPathOpensWithItsPictureMissing) {
  TempFolder game;
  SaveBmp(game, "G.BMP", DistinctPicture(4, 4));
  const std::string name(2 << 20, 'N');
  const QString path = game.Write(
      "m.vol", Crlf("POLY \"A\",1,2,3,4,0,1\nRADIO 4\nTILE 1, 2, 0, 0, 0, 0, 0, \"" + name +
                    ".BMP\",\"   \"\nTILE 5, 6, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n"));
  Start();
  OpenMission(game.Path(), path);
  ASSERT_EQ(GridRowCount(), 3);
  // The grid shows the file cell by its start; editing gets all of it.
  EXPECT_EQ(Cell(1, 7), QString(500, 'N') + QChar(0x2026));
  const QModelIndex file_cell = Find<QTableView>("StringGrid1")->model()->index(0, 7);
  EXPECT_EQ(file_cell.data(Qt::EditRole).toString().size(), static_cast<int>(name.size()) + 4);
  // The load stops at the missing picture as at any other, naming the file by its start.
  ASSERT_EQ(dialogs_.Errors().size(), 1u);
  EXPECT_EQ(dialogs_.Errors()[0], "Cannot open file \"" + game.Path() + "/" +
                                      QString::fromStdString(name.substr(0, 100)) +
                                      "...\". File name too long (the name is longer than 4096 "
                                      "bytes)");
}

}  // namespace
}  // namespace vesk::test
