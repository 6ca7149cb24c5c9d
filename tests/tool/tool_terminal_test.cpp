// What veskvol-tool prints for a person shows the control bytes of a mission escaped, so that a
// mission cannot drive the terminal; what it prints as data keeps the mission's bytes.

#include <gtest/gtest.h>

#include <string>

#include "imagery/picture_fixtures.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::ToolRun;

ToolRun Tool(const QStringList& args) {
  return test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), args);
}

// A name and a remark that clear the screen, a field that sets the terminal's title, a mirror field
// that moves the cursor.
const char kMission[] =
    "POLY \"A\x1b[2J\",1,2,3,4,0,1 ;\x1b[2J\n"
    "RADIO 3\n"
    "TILE 1\x1b]0;owned\x07, 2, 3, 4, 5, 6, 7, \"G.BMP\",\"\x1b[2J\"\n";

bool HasControlBytes(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte == 0x7f) return true;
  }
  return false;
}

TEST(ToolTerminalTest, MessagesShowControlBytesEscapedAndJsonKeepsItsEscapes) {
  test::TempFolder folder;
  const QString mission = folder.Write("m\x1b[2J.vol", kMission);
  const std::string path = folder.File("m\\x1b[2J.vol").toStdString();

  ToolRun run = Tool({"check", mission});
  EXPECT_EQ(run.code, 1);
  EXPECT_FALSE(HasControlBytes(run.out)) << run.out;
  EXPECT_FALSE(HasControlBytes(run.err)) << run.err;
  EXPECT_NE(
      run.out.find(path + ":3: error: X: '1\\x1b]0;owned\\x07' is not a valid integer value\n"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("[\\x1b[2J]"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, path + ": 1 error, 1 warning\n");

  run = Tool({"check", "--json", mission});
  EXPECT_FALSE(HasControlBytes(run.out)) << run.out;
  EXPECT_NE(run.out.find("\"X: '1\\u001b]0;owned\\u0007' is not a valid integer value\""),
            std::string::npos)
      << run.out;

  // The open's error and a wrong use name the mission's bytes and the arguments escaped too.
  run = Tool({"table", mission});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(run.err,
            "veskvol-tool: " + path + ": '1\\x1b]0;owned\\x07' is not a valid integer value\n");
  run = Tool({"check", "--\x1b[2J", mission});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err.rfind("veskvol-tool: check: unknown option '--\\x1b[2J'\n", 0), 0u) << run.err;
}

// The tile table shown to a person escapes the control bytes as the messages do; --raw prints it
// as data, the mission's bytes as they are.
TEST(ToolTerminalTest, TheTileTableShowsControlBytesEscapedAndRawKeepsThem) {
  test::TempFolder folder;
  const QString mission = folder.Write(
      "m.vol",
      "POLY \"A\",1,2,3,4,0,1\nTILE 1, 2, 3, 4, 5, 6, 7, \"\x1b[2J.BMP\",\"\x1b[H\x98\"\n");
  ToolRun run = Tool({"table", mission});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "1\t2\t3\t4\t5\t6\t7\t\\x1b[2J.BMP\t\\x1b[H\\u0098\tBMP\t7\n");
  run = Tool({"table", "--raw", mission});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "1\t2\t3\t4\t5\t6\t7\t\x1b[2J.BMP\t\x1b[H\x98\tBMP\t7\n");
}

TEST(ToolTerminalTest, PictureNamesOnTheErrorStreamAreEscaped) {
  test::TempFolder folder;
  test::SaveBmp(folder, "G.BMP", test::DistinctPicture(4, 4));
  const QString mission =
      folder.Write("m.vol",
                   "POLY \"A\",0,0,0,0,\nTILE 0, 0, 0, 0, 0, 0, 0, \"G.BMP\",\"   \"\n"
                   "TILE 0, 0, 5, 5, 0, 0, 0, \"\x1b[2JGONE.BMP\",\"   \"\n");
  const ToolRun run = Tool({"snapshot", "--game", folder.Path(), mission, folder.File("map.bmp")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "picture file not read, its tiles are not drawn: \\x1b[2JGONE.BMP\n");
}

}  // namespace
}  // namespace vesk
