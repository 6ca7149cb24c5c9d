// `veskvol-tool extract` run as a program on the example mission and on small missions of its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <string>

#include "imagery/picture_fixtures.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::ReadAllBytes;
using test::ToolRun;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

ToolRun RunExtract(const QStringList& args) {
  return test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), QStringList{"extract"} + args);
}

QString Examples(const char* name) { return QStringLiteral(VESK_EXAMPLES_DIR "/") + name; }

int32_t HeaderField(const std::string& bmp, size_t at) {
  return static_cast<int32_t>(qFromLittleEndian<quint32>(bmp.data() + at));
}

TEST(ToolExtractTest, WritesThePackageOfTheExampleMission) {
  test::TempFolder folder;
  const QString base = folder.File("village");
  // ROCKS1 (POLY 3), ДОМ1 (POLY 5) and the right half of the meadow (tile 1).
  const ToolRun run = RunExtract({"--game", Examples("game"), "--poly", "3", "--poly", "5",
                                  "--tile", "1", Examples("mission.vol"), base});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_THAT(run.out, IsEmpty());
  EXPECT_THAT(run.err, IsEmpty());

  const std::string text = ReadAllBytes(base + ".txt");
  EXPECT_THAT(text,
              StartsWith(";24,0,-2\r\nTILE 352, 0, 352, 600, -20, 12, 0, \"GRASS.BMP\",\"X  \"\r\n"
                         "POLY \"ROCKS!\",442,330,-2,14,4,4 ;"));
  EXPECT_THAT(text, HasSubstr("\r\nPOLY \"\xC4\xCE\xCC!\",42,457,0,40,4,5 ;"));
  EXPECT_THAT(text, HasSubstr("TILE 280, 236, 64, 64, 0, 0, 0, \"CRATE.RLE\",\"   \"\r\n"));
  EXPECT_THAT(text, Not(HasSubstr("TOWER")));

  // The meadow's right half and the houses and fences span 680 x 600 pixels from (24, 0).
  const std::string bmp = ReadAllBytes(base + ".bmp");
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(HeaderField(bmp, 18), 680);
  EXPECT_EQ(HeaderField(bmp, 22), 600);
  EXPECT_EQ(qFromLittleEndian<quint16>(bmp.data() + 28), 32);
  EXPECT_EQ(bmp.size(), 54u + 680 * 600 * 4);

  // Names that differ only in letter case are one file, written under the first spelling.
  EXPECT_EQ(QDir(base + "_WAD").entryList(QDir::Files, QDir::Name),
            QStringList({"CRATE.BMP", "CRATE.MASK.BMP", "FENCE.BMP", "FENCE.MASK.BMP", "GRASS.BMP",
                         "ROCK.BMP", "ROCK.MASK.BMP", "house.BMP", "house.MASK.BMP"}));
  EXPECT_EQ(ReadAllBytes(base + "_WAD/GRASS.BMP"), ReadAllBytes(Examples("game/Grass.bmp")));
}

TEST(ToolExtractTest, NoRenumberAndFillColour) {
  test::TempFolder folder;
  const QString base = folder.File("pond");
  // The pond (tile 9) alone: no POLY, so Z is 0; the lake's tile 8 is not chosen.
  const ToolRun run = RunExtract({"--game", Examples("game"), "--tile", "9", "--no-renumber",
                                  "--fill", "00ff80", Examples("mission.vol"), base});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadAllBytes(base + ".txt"),
            ";312,468,0\r\nTILE 312,468,144,80,-40,5,3,\"water.BMP\",\" Y \"\r\n");
  const QImage picture(base + ".bmp");
  EXPECT_EQ(picture.size(), QSize(144, 80));
  EXPECT_TRUE(QFileInfo(base + "_WAD/water.BMP").isFile());

  const ToolRun empty = RunExtract({"--game", Examples("game"), "--fill", "00FF80",
                                    Examples("mission.vol"), folder.File("none")});
  EXPECT_EQ(empty.code, 0) << empty.err;
  EXPECT_EQ(ReadAllBytes(folder.File("none.txt")), ";0,0,0\r\n");
  EXPECT_FALSE(QFileInfo::exists(folder.File("none.bmp")));
  EXPECT_TRUE(QFileInfo(folder.File("none_WAD")).isDir());
}

TEST(ToolExtractTest, WrongUseWritesNothing) {
  test::TempFolder folder;
  const QString base = folder.File("obj");
  const QString game = Examples("game");
  const QString mission = Examples("mission.vol");
  const QStringList cases[] = {
      {"--game", game, "--poly", "7", mission, base},  // seven POLYs: 0 to 6
      {"--game", game, "--poly", "-1", mission, base},
      {"--game", game, "--tile", "29", mission, base},  // 29 tiles: 0 to 28
      {"--game", game, "--poly", "x", mission, base},
      {"--game", game, "--fill", "fff", mission, base},
      {"--game", game, "--poly"},
      {"--poly", "1", mission, base},
      {"--game", game, mission},
      {"--game", game, "--bogus", mission, base},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const ToolRun run = RunExtract(args);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.err, StartsWith("veskvol-tool: extract: "));
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), IsEmpty());
  }
}

TEST(ToolExtractTest, BadZFailsAfterThePictureWithoutText) {
  test::TempFolder folder;
  test::SaveBmp(folder, "game/A.BMP", test::DistinctPicture(4, 4));
  // The commas in the name let the table read an Object value, while after the name there are
  // only three commas: no Z field for the mark.
  const QString mission = folder.Write("m.vol",
                                       "POLY \"B,C,D2\",0,0,1\r\n"
                                       "TILE 5,6,0,0,0,0,0,\"A.BMP\",\"   \"\r\n");
  const QString base = folder.File("obj");
  const ToolRun run = RunExtract({"--game", folder.File("game"), "--poly", "0", mission, base});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "veskvol-tool: " + mission.toStdString() + ": '' is not a valid integer value\n");
  EXPECT_THAT(run.out, IsEmpty());
  EXPECT_EQ(QImage(base + ".bmp").size(), QSize(4, 4));
  EXPECT_FALSE(QFileInfo::exists(base + ".txt"));
}

}  // namespace
}  // namespace vesk
