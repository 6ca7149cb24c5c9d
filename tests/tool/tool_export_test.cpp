// veskvol-tool export run as a program.

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <string>

#include "imagery/picture_fixtures.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::ToolRun;

ToolRun Export(const QStringList& args) {
  return test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), QStringList{"export"} + args);
}

const char kMission[] =
    "POLY \"A\",1,2,10,40,0\n"
    "TILEID 10, 20, 0, 0, 0, -5, 3, \"g.BMP\",\"X- \"\n"
    "TILE 1, 2, 30, 0, 0, 0, 0, \"-\",\"   \"\n";

TEST(ToolExportTest, WritesTheTableAsTileLinesWithPictureSizesFromTheGameFolder) {
  test::TempFolder folder;
  test::SaveBmp(folder, "G.BMP", test::DistinctPicture(6, 5));
  const QString mission = folder.Write("m.vol", test::Crlf(kMission));

  const QString plain = folder.File("plain.txt");
  ToolRun run = Export({mission, plain});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(test::ReadAllBytes(plain),
            "\tTILE  10, 20, 0, 0, 0, -5, 3, \"g.BMP\",\"X- \"\r\n"
            "\tTILE  1, 2, 30, 0, 0, 0, 0, \"-\",\"   \"\r\n");

  const QString sized = folder.File("sized.txt");
  run = Export({"--game", folder.Path(), mission, sized});
  ASSERT_EQ(run.code, 0) << run.err;
  // The picture load fills the empty sizes of tiles with a picture; the "-" tile keeps its 0.
  EXPECT_EQ(test::ReadAllBytes(sized),
            "\tTILE  10, 20, 6, 5, 0, -5, 3, \"g.BMP\",\"X- \"\r\n"
            "\tTILE  1, 2, 30, 0, 0, 0, 0, \"-\",\"   \"\r\n");
  EXPECT_TRUE(run.out.empty());
}

TEST(ToolExportTest, FailuresWriteNothing) {
  test::TempFolder folder;
  const QString mission = folder.Write("m.vol", test::Crlf(kMission));
  const QString out = folder.File("out.txt");
  struct Case {
    QStringList args;
    int code;
    std::string err_start;
  };
  const std::string program = "veskvol-tool: ";
  const std::vector<Case> cases = {
      {{folder.File("none.vol"), out},
       1,
       program + folder.File("none.vol").toStdString() + ": File not found\n"},
      // No G.BMP: the failure is the game folder's.
      {{"--game", folder.Path(), mission, out},
       1,
       program + folder.Path().toStdString() + ": Cannot open file \""},
      {{mission}, 2, "veskvol-tool: export: expected"},
      {{"--game"}, 2, "veskvol-tool: export: option '--game' needs a value DIR\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = Export(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.err.rfind(c.err_start, 0), 0u) << run.err;
    EXPECT_FALSE(QFile::exists(out));
  }
}

// Only the tool's own words reach standard error: one line naming the file, with this system's
// separators and its reason, and nothing that Qt would say on the way.
TEST(ToolExportTest, ErrorOutputIsTheOneMessage) {
  test::TempFolder folder;
  // A run-length coded picture whose pixel data would start past the file's end (byte 5000).
  std::string off(54, '\0');
  const auto put = [&off](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) off[at + i] = static_cast<char>(v >> (8 * i));
  };
  off[0] = 'B';
  off[1] = 'M';
  put(10, 5000);
  put(14, 40);
  put(18, 2);
  put(22, 2);
  off[26] = 1;  // planes
  off[28] = 8;  // bits a pixel
  off[30] = 1;  // RLE8
  folder.Write("game/OFF.BMP", off);
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {std::string("SUB\\A\0B.BMP", 12), "No such file or directory"},
      {"OFF.BMP", "The BMP picture is truncated."},
  };
  for (const auto& c : cases) {
    const QString mission = folder.Write(
        "m.vol", "POLY \"A\",0,0,0,0,0\r\nTILE 0,0,0,0,0,0,0,\"" + c.file + "\",\"   \"\r\n");
    const ToolRun run = Export({"--game", folder.File("game"), mission, folder.File("out.txt")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    const std::string game = folder.File("game").toStdString();
    EXPECT_EQ(run.err.rfind("veskvol-tool: " + game + ": Cannot open file \"" + game + "/", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("\". " + c.reason + "\n"), std::string::npos) << run.err;
    // The separators are the system's; the backslashes left are the escapes of the bytes 0.
    std::string separators = run.err;
    for (size_t zero; (zero = separators.find("\\x00")) != std::string::npos;) {
      separators.erase(zero, 4);
    }
    EXPECT_EQ(separators.find('\\'), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vesk
