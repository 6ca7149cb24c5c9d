// veskvol-tool geometry and snapshot --geometry run as programs.

#include <gtest/gtest.h>

#include <QDir>

#include "formats/bmp_file.h"
#include "geometry/geometry_painting.h"
#include "imagery/picture_fixtures.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::ToolRun;

// Runs veskvol-tool on missions written to temporary folders and checks what its geometry and
// snapshot commands leave behind: exit code, messages, SVG text and single pixels of the BMP. A
// mission constant goes through test::Crlf into a file, the tool gets its path, and the test reads
// the output file back. The expected coordinates follow one projection: y is scaled by cos 50°, a
// height lifts a point by cos 40° of its value, and the result is rounded to the nearest pixel.
ToolRun Tool(const QStringList& args) {
  return test::RunToolProcess(QStringLiteral(VESK_TOOL_PATH), args);
}

// A house (its name in code page 1251) on a 40 × 30 map, a well whose name needs escaping, and a
// POLY without outline.
const char kMission[] =
    "; houses\n"
    "\n"
    "POLY \"\xC4\xEE\xEC\",10,20,0,8,2,1 ;!\n"
    "POINT 0,0\n"
    "POINT 20,0\n"
    "TILE 0, 0, 40, 30, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "POLY \"A&<B\",30,15,2,4,0,0\n"
    "RADIO 5\n"
    "POLY \"NONE\",1,2,3,4,0,0\n";

TEST(ToolGeometryTest, WritesEveryOutlineAsSvgTheSizeOfTheMap) {
  test::TempFolder folder;
  const QString mission = folder.Write("m.vol", test::Crlf(kMission));
  const ToolRun run = Tool({"geometry", mission, folder.File("g.svg")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_TRUE(run.err.empty());
  const std::string svg = test::ReadAllBytes(folder.File("g.svg"));
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" "
                     "viewBox=\"0 0 40 30\">\r\n"),
            std::string::npos)
      << svg;
  // y = nearest(cos 50° · 20) = 13; the top 8 · cos 40° = 6.13 higher: 7.
  EXPECT_NE(svg.find("  <polygon data-line=\"3\" data-part=\"bottom\" stroke=\"#1f4e9c\" "
                     "points=\"10,13 30,13\"><title>Дом</title></polygon>\r\n"
                     "  <polygon data-line=\"3\" data-part=\"top\" stroke=\"#c0392b\" "
                     "points=\"10,7 30,7\"><title>Дом</title></polygon>\r\n"),
            std::string::npos)
      << svg;
  // cy = nearest(9.642 − 1.532) = 8, top nearest(9.642 − 4.596) = 5; ry = nearest(3.21) = 3.
  EXPECT_NE(svg.find("  <ellipse data-line=\"7\" data-part=\"bottom\" stroke=\"#1f4e9c\" cx=\"30\" "
                     "cy=\"8\" rx=\"5\" ry=\"3\"><title>A&amp;&lt;B</title></ellipse>\r\n"),
            std::string::npos)
      << svg;
  // The well's fourth number counts up from its third: the top lies at height 2 + 4 = 6, and 6 ·
  // cos 40° = 4.596 is what is taken off 9.642.
  EXPECT_NE(svg.find("data-part=\"top\" stroke=\"#c0392b\" cx=\"30\" cy=\"5\""), std::string::npos);
  // A POLY followed by neither POINT nor RADIO gives no element, not even an empty one with its
  // title.
  EXPECT_EQ(svg.find("NONE"), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</g>\r\n</svg>\r\n"));

  const ToolRun help = Tool({"--help"});
  EXPECT_NE(help.out.find("geometry [--game DIR] MISSION OUT"), std::string::npos);
  EXPECT_NE(help.out.find("snapshot [--geometry] --game DIR MISSION OUT"), std::string::npos);
}

// A name of megabytes is written shortened as its outlines' titles; a field of megabytes is quoted
// shortened in the open's message.
TEST(ToolGeometryTest, LongNamesAndFieldsAreShortenedWhereTheyAreWrittenOrShown) {
  test::TempFolder folder;
  const std::string name(4'000'000, 'N');
  const QString mission = folder.Write(
      "m.vol", "POLY \"" + name +
                   "\",10,20,0,8,0,1\r\nRADIO 5\r\nTILE 0,0,40,30,0,0,0,\"G.BMP\",\"   \"\r\n");
  ToolRun run = Tool({"geometry", mission, folder.File("g.svg")});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string svg = test::ReadAllBytes(folder.File("g.svg"));
  // The name is the title of both the bottom and the top outline, so a single one left whole would
  // break this limit by millions of bytes. Shortened, each title holds 100 letters and three dots.
  EXPECT_LT(svg.size(), 2000u);
  EXPECT_NE(svg.find("<title>" + name.substr(0, 100) + "...</title>"), std::string::npos) << svg;

  // The first TILE field is 3001 characters long. The message keeps 100 of them, the 1 and 99
  // times x, and then the dots.
  const QString bad = folder.Write(
      "bad.vol", "POLY \"A\",1,2,3,4,0,1\r\nTILE 1" + std::string(3000, 'x') + ",0,0,0,0,0,0\r\n");
  run = Tool({"table", bad});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "veskvol-tool: " + bad.toStdString() + ": '1" + std::string(99, 'x') +
                         "...' is not a valid integer value\n");
}

TEST(ToolGeometryTest, AMissionThatCannotBeReadWritesNothing) {
  test::TempFolder folder;
  const ToolRun run = Tool({"geometry", folder.File("missing.vol"), folder.File("g.svg")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("File not found"), std::string::npos) << run.err;
  // The POLY may end in a comma with nothing after it, so the failure comes from the TILE. The
  // blank before 1q is not part of the quoted field.
  const QString bad = folder.Write("bad.vol", "POLY \"A\",0,0,0,0,\r\nTILE 0, 1q, 0\r\n");
  const ToolRun bad_run = Tool({"geometry", bad, folder.File("g.svg")});
  EXPECT_EQ(bad_run.code, 1);
  EXPECT_EQ(bad_run.err,
            "veskvol-tool: " + bad.toStdString() + ": '1q' is not a valid integer value\n");
  // One listing after both failures: an output file created before the mission was read, even an
  // empty one, would show up here.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{"bad.vol"});
  // Without OUT the command line itself is wrong, which ends with 2 and not with the 1 that this
  // mission's bad field gives.
  EXPECT_EQ(Tool({"geometry", bad}).code, 2);
}

TEST(ToolGeometryTest, SnapshotDrawsTheOutlinesOverTheMap) {
  test::TempFolder game;
  // The picture fills the TILE's 40 × 30 exactly, so a map pixel that no outline touches has the
  // fixture's colour at the same x and y.
  test::SaveBmp(game, "G.BMP", test::DistinctPicture(40, 30));
  const QString mission = game.Write("m.vol", test::Crlf(kMission));
  test::TempFolder out;
  // Both rounds write the same map.bmp, the plain one first, so the second also has to replace an
  // existing picture.
  for (const bool with_geometry : {false, true}) {
    QStringList args = {"snapshot", "--game", game.Path(), mission, out.File("map.bmp")};
    if (with_geometry) args.insert(1, "--geometry");
    const ToolRun run = Tool(args);
    ASSERT_EQ(run.code, 0) << run.err;
    QString reason;
    const std::optional<QImage> picture =
        DecodeBmp(test::ReadAllBytes(out.File("map.bmp")), reason);
    ASSERT_TRUE(picture) << reason.toStdString();
    ASSERT_EQ(picture->size(), QSize(40, 30));
    // On the house's bottom line, its dark edge above it, and a pixel far from every outline.
    const QRgb line = picture->pixel(20, 13) | 0xFF000000;
    // The alpha byte is set to opaque on both pixels because whole QRgb values are compared and
    // just the colour matters.
    const QRgb edge = picture->pixel(20, 12) | 0xFF000000;
    if (with_geometry) {
      EXPECT_EQ(line, kOutlineLight);
      EXPECT_EQ(edge, kOutlineEdge);
    } else {
      EXPECT_NE(line, kOutlineLight);
    }
    EXPECT_EQ(picture->pixel(2, 28) | 0xFF000000, test::FixtureColour(2, 28, 0) | 0xFF000000);
  }
}

// Figures at the ends of the 32-bit range: written and drawn where they lie, one that reaches past
// the range left out. The flat ring of WIDE runs across the whole range at y = 1, through the map;
// the ellipse of DISC, centred a billion pixels to the right, has its left end at x = 10.
const char kFarMission[] =
    "POLY \"FAR\",1000000000,0,0,0,2,0\n"
    "POINT 1147483647,0\n"
    "POINT 1147483600,10\n"
    "TILE 0, 0, 40, 30, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "POLY \"WIDE\",0,0,-2147483648,2147483647,2,0\n"
    "POINT -2147483648,0\n"
    "POINT 2147483647,0\n"
    "POLY \"PAST\",0,2147483647,0,0,1,0\n"
    "POINT 0,2147483647\n"
    "POLY \"DISC\",1000000010,0,0,0,0,0\n"
    "RADIO 1000000000\n";

TEST(ToolGeometryTest, OutlinesAtTheEndsOfTheRangeAreWrittenAndDrawnWhereTheyLie) {
  test::TempFolder game;
  test::SaveBmp(game, "G.BMP", test::DistinctPicture(40, 30));
  // FAR's first point lands on the last value that fits: 1000000000 + 1147483647 = 2147483647.
  // WIDE has its bottom at height -2147483648 and its top at -2147483648 + 2147483647 = -1, which
  // cos 40° turns into y = 0.77, rounded to 1.
  const QString mission = game.Write("m.vol", test::Crlf(kFarMission));
  const ToolRun run = Tool({"geometry", mission, game.File("g.svg")});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string svg = test::ReadAllBytes(game.File("g.svg"));
  // nearest(cos 50° · 10) = 6; nearest(cos 40° · 2^31) = 1645067915, one less for 2^31 − 1;
  // nearest(cos 50° · 10^9) = 642787610.
  for (const char* part :
       {"data-part=\"bottom\" stroke=\"#1f4e9c\" points=\"2147483647,0 2147483600,6\"",
        "data-part=\"bottom\" stroke=\"#1f4e9c\" points=\"-2147483648,1645067915 "
        "2147483647,1645067915\"",
        "data-part=\"top\" stroke=\"#c0392b\" points=\"-2147483648,1 2147483647,1\"",
        "cx=\"1000000010\" cy=\"0\" rx=\"1000000000\" ry=\"642787610\""}) {
    EXPECT_NE(svg.find(part), std::string::npos) << part << "\n" << svg;
  }
  // PAST's point adds up to y = 4294967294, and even cos 50° of that, about 2.76 · 10^9, is beyond
  // 2147483647. The figure is dropped and the command still succeeds.
  EXPECT_EQ(svg.find("PAST"), std::string::npos);

  const ToolRun shot =
      Tool({"snapshot", "--geometry", "--game", game.Path(), mission, game.File("map.bmp")});
  ASSERT_EQ(shot.code, 0) << shot.err;
  QString reason;
  const std::optional<QImage> picture = DecodeBmp(test::ReadAllBytes(game.File("map.bmp")), reason);
  ASSERT_TRUE(picture) << reason.toStdString();
  ASSERT_EQ(picture->size(), QSize(40, 30));
  const auto light = [&](int x, int y) {
    return (picture->pixel(x, y) | 0xFF000000) == kOutlineLight;
  };
  EXPECT_TRUE(light(20, 1) && light(35, 1));
  // The dark edge lies one row above the ring, which here is the map's first row.
  EXPECT_EQ(picture->pixel(20, 0) | 0xFF000000, kOutlineEdge);
  // Over the map's 30 rows the disc's curve moves by less than a millionth of a pixel, so it shows
  // as an upright line. Either column passes, whichever way x = 10 is rounded.
  EXPECT_TRUE(light(9, 20) || light(10, 20));
  EXPECT_TRUE(light(9, 8) || light(10, 8));
  // This pixel is inside the disc and keeps the picture's colour: an outline is drawn without
  // filling it.
  EXPECT_EQ(picture->pixel(30, 20) | 0xFF000000, test::FixtureColour(30, 20, 0) | 0xFF000000);
}

}  // namespace
}  // namespace vesk
