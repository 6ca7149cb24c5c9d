// The example mission edited as a new user edits it, end to end: moves, a duplicate, a delete and
// two composed objects put in, saved, and opened again.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "compose/compose_window.h"
#include "gui/map_editing_fixture.h"
#include "platform/file_access.h"

namespace vesk::test {
namespace {

// The file's lines, each with its line end.
std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find('\n', start);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, next - start));
    start = next;
  }
  return lines;
}

// Copies the files of folder `from` (and its folders) into `to`.
void CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  const QDir source(from);
  for (const QString& name : source.entryList(QDir::Files)) {
    ASSERT_TRUE(QFile::copy(source.filePath(name), to + '/' + name));
  }
  for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    CopyFolder(source.filePath(name), to + '/' + name);
  }
}

class NewUserPathTest : public MapEditingTest {
 protected:
  void OpenExample() {
    Start();
    OpenMission(example_.Path() + "/game", example_.Path() + "/mission.vol");
    ASSERT_TRUE(dialogs_.Errors().empty());
  }
  void PressCompose(const char* button) {
    QTest::mouseClick(compose()->findChild<QPushButton*>(button), Qt::LeftButton);
  }
  // Selects the tile whose picture is on top at `point` with a click, and checks it is `tile`.
  void Select(QPointF point, int tile) {
    Click(point);
    ASSERT_EQ(Selected(), (Tiles{tile}));
  }

  TempFolder example_;
};

TEST_F(NewUserPathTest, TheExampleEditedSavedAndOpenedAgain) {
  const QString examples = QStringLiteral(VESK_EXAMPLES_DIR);
  CopyFolder(examples + "/game", example_.Path() + "/game");
  ASSERT_TRUE(QFile::copy(examples + "/mission.vol", example_.Path() + "/mission.vol"));
  const QString mission = example_.Path() + "/mission.vol";
  const std::string original = ReadFileBytes(mission);
  example_.Write("crate.txt", Crlf(";0,0,0\nTILE 0, 0, 0, 0, 0, 0, 0, \"CRATE.RLE\",\"   \"\n"));
  example_.Write("pine.txt", Crlf(";0,0,0\nPOLY \"\xc4\xce\xcc!\",0,0,0,30,0,2\n"
                                  "TILE 0, 0, 0, 0, 0, 0, 0, \"TREES\\PINE.RLE\",\"   \"\n"));
  // Each package's picture beside its text: the picture of its tile.
  ASSERT_TRUE(QFile::copy(examples + "/game/Crate.BMP", example_.File("crate.bmp")));
  ASSERT_TRUE(QFile::copy(examples + "/game/TREES/PINE.BMP", example_.File("pine.bmp")));
  OpenExample();
  const auto tiles = main_window()->Document().tiles.size();
  Find<QCheckBox>("CheckBox3")->click();
  Map()->setFocus();

  // The left house (tile 24) dragged 40 px right; the crate (26) nudged two right and one down.
  Select({74, 268}, 24);
  Drag({74, 268}, {40, 0});
  EXPECT_EQ(Picture(24), QPoint(76, 238));
  Select({296, 252}, 26);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(Picture(26), QPoint(282, 237));
  // A pine (15) duplicated: the copy is tile 16, 16 px right and down; a rock (11) deleted.
  Select({170, 380}, 15);
  QTest::keyClick(Map(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (Tiles{16}));
  EXPECT_EQ(Picture(16), QPoint(166, 366));
  Select({660, 30}, 11);
  QTest::keyClick(Map(), Qt::Key_Delete);
  EXPECT_EQ(main_window()->Document().tiles.size(), tiles);

  // Two packages composed and put into the mission.
  compose()->show();
  dialogs_.Answer(Kind::kOpen, example_.File("crate.txt"));
  PressCompose("Button1");
  dialogs_.Answer(Kind::kOpen, example_.File("pine.txt"));
  PressCompose("Button1");
  PressCompose("InsertIntoMission");
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(main_window()->Document().tiles.size(), tiles + 2);
  QTest::keyClick(main_window(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors().front().toStdString();

  // Only the lines of those actions differ: the moved fields in place, the copy after its
  // original, the rock's line gone, the composed code at the end; every other byte is the file's.
  const std::vector<std::string> before = FileLines(original);
  const std::vector<std::string> after = FileLines(ReadFileBytes(mission));
  std::vector<std::string> expected = before;
  const auto replace = [&](size_t line, const char* from, const char* to) {
    std::string& text = expected[line - 1];
    ASSERT_NE(text.find(from), std::string::npos) << line;
    text.replace(text.find(from), std::string(from).size(), to);
  };
  replace(68, "TILE 36, 238", "TILE 76, 238");
  replace(70, "TILE 280, 236", "TILE 282, 237");
  std::string copy = before[50];
  copy.replace(copy.find("150, 350"), 8, "166, 366");
  copy.erase(0, copy.find("TILE"));  // a new line: the statement without the blanks before it
  expected.insert(expected.begin() + 51, copy);
  expected.erase(expected.begin() + 41);  // line 42, the rock
  ASSERT_GE(after.size(), expected.size());
  const std::vector<std::string> head(after.begin(), after.begin() + expected.size());
  EXPECT_EQ(head, expected);
  const std::vector<std::string> tail(after.begin() + expected.size(), after.end());
  ASSERT_EQ(tail.size(), 3u);
  EXPECT_NE(tail[0].find("\"CRATE.RLE\""), std::string::npos);
  EXPECT_EQ(tail[1].substr(0, 11),
            "POLY \"\xc4\xce\xcc"
            "01");  // no other POLY has that name
  EXPECT_NE(tail[2].find("PINE.RLE"), std::string::npos);

  // Opened again, everything is where it was left.
  OpenMission(example_.Path() + "/game", mission);
  ASSERT_TRUE(dialogs_.Errors().empty());
  EXPECT_EQ(main_window()->Document().tiles.size(), tiles + 2);
  // The rock's going and the copy's coming keep the house's and the crate's numbers.
  EXPECT_EQ(Picture(24), QPoint(76, 238));
  EXPECT_EQ(Picture(26), QPoint(282, 237));
  EXPECT_EQ(Picture(15), QPoint(166, 366));  // the pine's copy after its original
  EXPECT_EQ(Picture(14), QPoint(150, 350));
  EXPECT_EQ(Cell(11 + 1, kColX), "600");  // the rock after the one deleted
  EXPECT_EQ(main_window()->Document().polys.back().name,
            "\xc4\xce\xcc"
            "01");
}

}  // namespace
}  // namespace vesk::test
