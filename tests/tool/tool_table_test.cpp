// veskvol-tool run as a program: its output, error text and exit code as a script would see them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <random>
#include <string>

#include "imagery/picture_fixtures.h"
#include "mission/tile_table.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::ToolRun;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Runs veskvol-tool mainly for its table command and checks standard output, standard error and
// exit code separately, as a script would use them. Missions are written byte for byte into a
// temporary folder, so that line ends, code-page letters and malformed fields reach the tool as
// given. The codes expected throughout are 0 for success, 1 for a mission that fails to open or
// has an error found by the check, and 2 for a wrong command line.
ToolRun RunTool(const QStringList& args) {
  return test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), args);
}

ToolRun RunTable(const QString& mission) { return RunTool({"table", mission}); }

TEST(ToolTableTest, PrintsOneTabSeparatedLinePerTile) {
  test::TempFolder folder;
  const QString mission =
      folder.Write("m.vol", test::Crlf("; \xEA\xE0\xF0\xF2\xE0\n"
                                       "POLY \"A\",1,2,10,40,0 ;!\n"
                                       "POINT 1,2\n"
                                       "\tTILE  +5, 007, $10, 0, 0, 0, 3, \"A.RLE\",\"X  \"\n"
                                       "POLY \"B\",1,2,-3,1,0\n"
                                       "TILEID 9,9,0,0,-1,-2,0,\"\xC4\xEE\xEC.BMP\",\" Y \"\n"));
  const ToolRun run = RunTable(mission);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0);
  // Numbers come out in plain decimal: +5 as 5, 007 as 7 and the hexadecimal $10 as 16. Blanks
  // inside the quotes stay. The last column is the sum of the third and fourth numbers of the POLY
  // above the tile: 10 + 40 = 50, then -3 + 1 = -2.
  EXPECT_EQ(run.out,
            "5\t7\t16\t0\t0\t0\t3\tA.RLE\tX  \tRLE\t50\n"
            "9\t9\t0\t0\t-1\t-2\t0\t\xD0\x94\xD0\xBE\xD0\xBC.BMP\t Y \tBMP\t-2\n");
  EXPECT_THAT(run.err, IsEmpty());
}

TEST(ToolTableTest, MissionWithoutTilesPrintsNothing) {
  test::TempFolder folder;
  // An empty file, a POLY without tiles and lines of nothing but blanks are valid missions, so
  // each ends with 0 and no message.
  for (const std::string& text :
       {std::string(), std::string("POLY \"A\",1,2,3,4,5\r\n"), std::string("\r\n \r\n\t\r\n")}) {
    const ToolRun run = RunTable(folder.Write("m.vol", text));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 0);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, IsEmpty());
  }
}

TEST(ToolTableTest, FailurePrintsTheErrorTextAndNothingElse) {
  test::TempFolder folder;
  // Stands before the bad TILE in tile.vol: since standard output must stay empty, rows may not be
  // printed while the mission is still being read.
  const std::string good_tile = "TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"\r\n";
  // The blank after 100 belongs to the field and makes it invalid, although blanks before a number
  // are accepted. In poly.vol the line stops after the fourth number without a comma, and the
  // field quoted is the empty one.
  const std::pair<QString, std::string> cases[] = {
      {folder.File("absent.vol"), "File not found\n"},
      {folder.Write("tile.vol", "POLY \"A\",1,2,3,4,5\r\n" + good_tile +
                                    "TILE 100 , 200, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\r\n"),
       "'100 ' is not a valid integer value\n"},
      {folder.Write("poly.vol", "POLY \"A\",1,2,3,4\r\n" + good_tile),
       "'' is not a valid integer value\n"},
      // The field's code-page bytes reach the error stream as UTF-8.
      {folder.Write("cp.vol", "POLY \"A\",1,2,3,4,5\r\nTILE \xC4,2\r\n"),
       "'\xD0\x94' is not a valid integer value\n"},
  };
  for (const auto& [mission, error] : cases) {
    SCOPED_TRACE(mission.toStdString());
    const ToolRun run = RunTable(mission);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_EQ(run.err, "veskvol-tool: " + mission.toStdString() + ": " + error);
  }
}

TEST(ToolTableTest, UsageAndHelp) {
  struct Case {
    QStringList args;
    int code;
  };
  const Case cases[] = {
      {{}, 2},
      {{"frobnicate"}, 2},
      {{"table"}, 2},
      {{"table", "a.vol", "b.vol"}, 2},
      {{"table", "--bogus", "a.vol"}, 2},
      {{"--help"}, 0},
      {{"-h"}, 0},
      {{"table", "--help"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = RunTool(c.args);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, c.code);
    // Help goes to standard output; a wrong use gets a message and a hint on standard error.
    const std::string& text = c.code == 0 ? run.out : run.err;
    // The stream that is not expected to carry the text must be empty, so help never mixes with
    // errors.
    const std::string& other = c.code == 0 ? run.err : run.out;
    EXPECT_THAT(other, IsEmpty());
    if (c.code == 2) {
      EXPECT_THAT(run.err, StartsWith("veskvol-tool: "));
      EXPECT_THAT(run.err, HasSubstr("\nTry 'veskvol-tool "));
    } else {
      // Reading args[0] relies on the exit code: the case with no arguments expects 2 and does not
      // get here. A new case with code 0 needs at least one argument. With the command named
      // first, --help gives that command's own usage.
      EXPECT_THAT(text,
                  StartsWith(c.args[0] == "table" ? "Usage: veskvol-tool table [--raw] MISSION"
                                                  : "Usage: veskvol-tool COMMAND"));
      EXPECT_THAT(text, HasSubstr("table [--raw] MISSION"));
    }
  }
}

TEST(ToolTableTest, DoubleDashLetsAFileNameStartWithADash) {
  test::TempFolder folder;
  folder.Write("-m.vol", "POLY \"A\",1,2,3,4,5\nTILE 1,2,3,4,5,6,7,\"A\",\"X\"\n");
  // Started directly because the working folder has to be set: a full path would begin with the
  // folder and not with the dash that this test is about.
  QProcess process;
  process.setWorkingDirectory(folder.Path());
  process.start(QStringLiteral(VESK_TOOL_PATH), {"table", "--", "-m.vol"});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0);
  // A name without a dot appears whole in the type column as well, hence the second A.
  EXPECT_EQ(process.readAllStandardOutput().toStdString(), "1\t2\t3\t4\t5\t6\t7\tA\tX\tA\t7\n");
}

// Lines have any length: a TILE statement whose file field is longer than any path opens like any
// other, in every command that opens a mission, and the check calls its picture missing.
TEST(ToolTableTest, AFileNameLongerThanAnyPathOpensAsAMissingPicture) {
  test::TempFolder folder;
  // G.BMP exists in the game folder, so the second tile is in order and the check has just the
  // long name to report.
  test::SaveBmp(folder, "game/G.BMP", test::DistinctPicture(3, 3));
  const std::string name(kMaxPathBytes + 1024, 'N');
  const std::string tile = "TILE 1,2,3,4,5,6,7,\"" + name + ".BMP\",\"X  \"";
  const QString mission =
      folder.Write("long.vol", "POLY \"A\",1,2,3,4,0,1\r\nRADIO 4\r\n" + tile +
                                   "\r\nTILE 1,2,3,4,5,6,7,\"G.BMP\",\"   \"\r\n");
  const QString tool = QStringLiteral(VESK_TOOL_PATH);
  ToolRun run = RunTable(mission);
  // The output can hold names of thousands of bytes; 200 are enough to show what went wrong.
  EXPECT_EQ(run.code, 0) << run.err.substr(0, 200);
  // Data keeps the name in full, here and in the export below. It is cut to 100 letters in the
  // check's message alone.
  EXPECT_EQ(run.out, "1\t2\t3\t4\t5\t6\t7\t" + name + ".BMP\tX  \tBMP\t7\n" +
                         "1\t2\t3\t4\t5\t6\t7\tG.BMP\t   \tBMP\t7\n");
  run = test::RunToolProcess(tool, {"export", mission, folder.File("out.txt")});
  EXPECT_EQ(run.code, 0) << run.err.substr(0, 200);
  EXPECT_NE(test::ReadAllBytes(folder.File("out.txt")).find(name), std::string::npos);

  // The check and the open agree: no error without pictures to look for; with them, the long
  // name's picture is missing, named by its start.
  run = test::RunToolProcess(tool, {"check", mission});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "");
  run = test::RunToolProcess(tool, {"check", "--game", folder.File("game"), mission});
  EXPECT_EQ(run.code, 1);
  const std::string path = mission.toStdString();
  EXPECT_EQ(run.out, path + ":3: error: Cannot open file \"" + folder.File("game").toStdString() +
                         "/" + name.substr(0, 100) +
                         "...\". File name too long (the name is "
                         "longer than 4096 bytes)\n");
}

TEST(ToolTableTest, HugeLineAndBinaryGarbageDoNotCrash) {
  test::TempFolder folder;
  // A remark line of 50 MB without a CR LF of its own, then a tile.
  const std::string tile = "POLY \"A\",1,2,3,4,5\nTILE 1,2,3,4,5,6,7,\"A.BMP\",\"X  \"";
  std::string text;
  text.reserve((50u << 20) + tile.size());
  text.assign(50u << 20, ';');
  text.back() = '\n';
  text += tile;
  ToolRun run = RunTable(folder.Write("huge.vol", text));
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0);
  // The tile's line is the last and has no line end, yet it must be read. The remark before it
  // ends in LF alone.
  EXPECT_EQ(run.out, "1\t2\t3\t4\t5\t6\t7\tA.BMP\tX  \tBMP\t7\n");

  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(11);
  std::string garbage(1 << 20, '\0');
  for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
  // Puts a keyword over the first four bytes of each 4096, so that the reader gets past plain
  // noise into its statements. 4096 leaves 1 when divided by 3, which makes the pattern POLY,
  // TILE, TILE and so on. The bound keeps the last replacement inside the string.
  for (size_t i = 0; i + 4 < garbage.size(); i += 4096)
    garbage.replace(i, 4, i % 3 ? "TILE" : "POLY");
  run = RunTable(folder.Write("garbage.vol", garbage));
  ASSERT_TRUE(run.finished);
  // Whether the noise happens to parse does not matter, so success and a reported failure both
  // pass; another code does not.
  EXPECT_TRUE(run.code == 0 || run.code == 1) << run.code;
}

}  // namespace
}  // namespace vesk
