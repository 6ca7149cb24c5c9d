// veskvol-tool snapshot run as a program, with the renderer library built beside it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "formats/bmp_file.h"
#include "imagery/picture_fixtures.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::ToolRun;

// Runs the snapshot command on a small game folder and checks the BMP it writes, the pictures it
// reports as skipped, and the message and exit code of each failure. The fixture saves one picture
// and one mission, the tool draws the map through the library beside it, and DecodeBmp reads the
// result back. The path of the tool can be replaced, which lets a test run a copy that has no
// library next to it.
ToolRun Snapshot(const QStringList& args, const QString& tool = QStringLiteral(VESK_TOOL_PATH)) {
  return test::RunToolProcess(tool, QStringList{"snapshot"} + args);
}

// The first tile names SUB/G.BMP in other letter case and with a backslash, and must still find
// it. Its size of 0, 0 leaves the size to the picture.
const char kMission[] =
    "POLY \"A\",0,0,0,0,\n"
    "TILE 2, 1, 0, 0, 0, 0, 0, \"sub\\g.BMP\",\"   \"\n"
    "TILE 0, 0, 5, 5, 0, 0, 0, \"MISSING.BMP\",\"   \"\n";

class ToolSnapshotTest : public testing::Test {
 protected:
  ToolSnapshotTest() {
    test::SaveBmp(game_, "SUB/G.BMP", test::DistinctPicture(6, 5));
    mission_ = game_.Write("m.vol", test::Crlf(kMission));
  }

  test::TempFolder game_;
  // Kept apart from game_, so that a test can demand that nothing at all was written here.
  test::TempFolder out_;
  QString mission_;
};

TEST_F(ToolSnapshotTest, DrawsTheMapNamesSkippedFilesAndAddsTheExtension) {
  const ToolRun run = Snapshot({"--game", game_.Path(), mission_, out_.File("map")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "picture file not read, its tiles are not drawn: MISSING.BMP\n");
  EXPECT_TRUE(run.out.empty());
  QString reason;
  const std::optional<QImage> picture = DecodeBmp(test::ReadAllBytes(out_.File("map.bmp")), reason);
  ASSERT_TRUE(picture) << reason.toStdString();
  // The 6 × 5 picture placed at 2, 1 reaches to 8 and 6. The missing tile's 5 × 5 at the origin
  // lies within that.
  EXPECT_EQ(picture->size(), QSize(8, 6));
  EXPECT_EQ(picture->pixel(2, 1), test::FixtureColour(0, 0, 0));
}

TEST_F(ToolSnapshotTest, FailuresSayWhyAndWriteNothing) {
  test::TempFolder lonely;  // a copy of the tool with no library beside it
  const QString lonely_tool = lonely.File("veskvol-tool");
  ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_TOOL_PATH), lonely_tool));
  const QString bad_mission =
      game_.Write("bad.vol", "POLY \"A\",0,0,0,0,\r\nTILE 0, 1q, 0, 0, 0, 0, 0, \"g\",\"\"\r\n");
  // With ".bmp" the name is 254 bytes, still short enough for a file name; the folder in front of
  // it takes the path past 255.
  const QString long_name = out_.File(QString(250, QChar('n')));
  // 3e9 x 3e9 pixels: 2.7e19 bytes, past what 64 bits hold.
  const QString huge_mission = game_.Write(
      "huge.vol",
      "POLY \"A\",0,0,0,0,\r\n"
      "TILE 1500000000,1500000000,1500000000,1500000000,0,0,0,\"sub\\g.BMP\",\"   \"\r\n");
  struct Case {
    const char* name;
    QStringList args;
    QString tool;
    int code;
    std::string err_start;
  };
  // In the 64-bit case each side is 1500000000 + 1500000000 = 3000000000 pixels. Three bytes a
  // pixel and 54 bytes of headers give the size, which the message must show to its last digit.
  const std::vector<Case> cases = {
      {"no library",
       {"--game", game_.Path(), mission_, out_.File("a.bmp")},
       lonely_tool,
       1,
       "veskvol-tool: Не найдена библиотека libVeskVolBmp.so\n"},
      {"library fails",
       {"--game", game_.Path(), bad_mission, out_.File("a.bmp")},
       VESK_TOOL_PATH,
       1,
       "veskvol-tool: " + bad_mission.toStdString() + ": '1q' is not a valid integer value\n"},
      {"past the 64-bit size",
       {"--game", game_.Path(), huge_mission, out_.File("a.bmp")},
       VESK_TOOL_PATH,
       1,
       "veskvol-tool: " + huge_mission.toStdString() +
           ": The map is 3000000000 x 3000000000 pixels: its BMP picture would take "
           "27000000000000000054 bytes, more than the 4 GB a BMP file can hold."},
      {"path too long",
       {"--game", game_.Path(), mission_, long_name},
       VESK_TOOL_PATH,
       1,
       "veskvol-tool: " + long_name.toStdString() + ": The path is longer than 255 bytes"},
      {"no game folder",
       {mission_, out_.File("a.bmp")},
       VESK_TOOL_PATH,
       2,
       "veskvol-tool: snapshot: --game DIR is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = Snapshot(c.args, c.tool);
    EXPECT_EQ(run.code, c.code);
    // Searching backwards from position 0 can match at the very start alone, so text may follow
    // the expected beginning but not precede it.
    EXPECT_EQ(run.err.rfind(c.err_start, 0), 0u) << run.err;
  }
  EXPECT_TRUE(QDir(out_.Path()).isEmpty());
}

}  // namespace
}  // namespace vesk
