// The package text: header, single tiles, POLY blocks with their marks and companions.

#include "extract/package_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/mission_document.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::Crlf;

// Fills the lines before indexing them, because the tile and POLY numbers used by the tests come
// from the index.
MissionDocument Indexed(std::string_view text) {
  MissionDocument doc;
  doc.lines = SplitMissionLines(text);
  IndexMission(doc);
  return doc;
}

// POLY 0 HOUSE12a (tile 0), 1 its companion HOUSE12EXP1 (tile 1), 2 WELL (tile 2), 3 WELLEXP1,
// 4 HOUSE12 (the same base name as POLY 0), 5 "77", the last POLY, whose block ends with the
// mission's last line (tile 3).
constexpr std::string_view kMission =
    "; village\r\n"
    "POLY \"HOUSE12a\",100,200,-3,30,0,2 ;x\r\n"
    "POINT 0,0\r\n"
    "\tTILE 1,2,0,0,0,0,0,\"A.BMP\",\"   \"\r\n"
    "\r\n"
    "POLY \"HOUSE12EXP1\",100,200,5,30,0,0\r\n"
    "TILE 3,4,0,0,0,0,0,\"B.RLE\",\"   \"\r\n"
    "POLY \"WELL\",10,20,0,8,0,1\r\n"
    "TILE 5,6,0,0,0,0,0,\"C.BMP\",\"   \"\r\n"
    "POLY \"WELLEXP1\",10,20,0,8,0,1\r\n"
    "POLY \"HOUSE12\",1,2,6,3,0,0\r\n"
    "POLY \"77\",10,20,4,8,0,1 ;r\r\n"
    "RADIO 5\r\n"
    "TILE 7,8,0,0,0,0,0,\"D.RLE\",\"XY \"\r\n"
    "; end\r\n";

// The single tiles come first in the order chosen, here 3 before 1, and the blocks follow in
// theirs. Tile 1 is written twice, once as a single tile and once inside the companion's block.
// The tab before a TILE and the empty line of the mission do not reach the package.
TEST(PackageTextTest, HeaderSingleTilesThenBlocksWithMarksAndCompanions) {
  const MissionDocument doc = Indexed(kMission);
  const std::vector<int32_t> tiles = {3, 1};
  // The header's third number is the smallest Z of these POLYs: min(-3, 0, 6, 4) = -3.
  const std::vector<int32_t> polys = {0, 2, 4, 5, 0};
  EXPECT_EQ(BuildPackageText(doc, tiles, polys, true, 10, -5),
            Crlf(";10,-5,-3\n"
                 "TILE 7,8,0,0,0,0,0,\"D.RLE\",\"XY \"\n"
                 "TILE 3,4,0,0,0,0,0,\"B.RLE\",\"   \"\n"
                 "POLY \"HOUSE!a\",100,200,-3,30,0,2 ;x\n"
                 "POINT 0,0\n"
                 "TILE 1,2,0,0,0,0,0,\"A.BMP\",\"   \"\n"
                 "POLY \"HOUSE!EXP1\",100,200,5,30,0,0\n"
                 "TILE 3,4,0,0,0,0,0,\"B.RLE\",\"   \"\n"
                 "POLY \"WELL\",10,20,0,8,0,1;!\n"  // no digit: no companion, WELLEXP1 or not
                 "TILE 5,6,0,0,0,0,0,\"C.BMP\",\"   \"\n"
                 "POLY \"HOUSE!\",1,2,6,3,0,0\n"  // base name HOUSE12 was handled: no companion
                 "POLY \"!\",10,20,4,8,0,1 ;r\n"
                 "RADIO 5\n"
                 "TILE 7,8,0,0,0,0,0,\"D.RLE\",\"XY \"\n"
                 "; end\n"
                 "POLY \"HOUSE!a\",100,200,-3,30,0,2 ;x\n"  // chosen twice: the block twice,
                 "POINT 0,0\n"                              // the companion once
                 "TILE 1,2,0,0,0,0,0,\"A.BMP\",\"   \"\n"));
}

// Companions do not depend on renumbering, but Z does: it is only read while marking, so the
// header shows 0 although the line holds -3.
TEST(PackageTextTest, RenumberingOffKeepsLinesAndCompanionWithZZero) {
  const MissionDocument doc = Indexed(kMission);
  const std::vector<int32_t> polys = {0};
  EXPECT_EQ(BuildPackageText(doc, {}, polys, false, 0, 0),
            Crlf(";0,0,0\n"
                 "POLY \"HOUSE12a\",100,200,-3,30,0,2 ;x\n"
                 "POINT 0,0\n"
                 "TILE 1,2,0,0,0,0,0,\"A.BMP\",\"   \"\n"
                 "POLY \"HOUSE12EXP1\",100,200,5,30,0,0\n"
                 "TILE 3,4,0,0,0,0,0,\"B.RLE\",\"   \"\n"));
}

// The Z values are 6 and 4, so the header shows 4. A minimum that started from 0 would wrongly
// give 0, which is reserved for the case where no Z was read.
TEST(PackageTextTest, ZIsTheSmallestReadEvenWhenAllArePositive) {
  const MissionDocument doc = Indexed(kMission);
  const std::vector<int32_t> polys = {4, 5};
  EXPECT_THAT(BuildPackageText(doc, {}, polys, true, 1, 2), ::testing::StartsWith(";1,2,4\r\n"));
}

TEST(PackageTextTest, EmptyChoiceOrNumbersNamingNothingGiveTheHeaderAlone) {
  const MissionDocument doc = Indexed(kMission);
  EXPECT_EQ(BuildPackageText(doc, {}, {}, true, 0, 0), ";0,0,0\r\n");
  // The mission has tiles 0 to 3 and POLYs 0 to 5, so 4 and 6 are the first numbers past the end.
  // They are skipped without an error, as are negative and very large ones.
  const std::vector<int32_t> tiles = {-1, 4, 1000};
  const std::vector<int32_t> polys = {-1, 6, 1 << 30};
  EXPECT_EQ(BuildPackageText(doc, tiles, polys, true, 37, 12), ";37,12,0\r\n");
}

// The tile has no POLY to belong to, yet its number is valid. B1 is not chosen, so its Z of 2
// stays out of the header.
TEST(PackageTextTest, TileBeforeTheFirstPolyIsASingleTileLikeAnyOther) {
  const MissionDocument doc =
      Indexed("TILE 9,9,0,0,0,0,0,\"A.BMP\",\"   \"\nPOLY \"B1\",0,0,2,0\n");
  const std::vector<int32_t> tiles = {0};
  EXPECT_EQ(BuildPackageText(doc, tiles, {}, true, 0, 0),
            Crlf(";0,0,0\nTILE 9,9,0,0,0,0,0,\"A.BMP\",\"   \"\n"));
}

TEST(PackageTextTest, BadZStopsWithTheConversionError) {
  // A1 has a readable Z and B2 has none, as nothing follows its third comma with another one. The
  // error must come even though the first block was already built.
  const MissionDocument doc = Indexed("POLY \"A1\",1,2,3,4\nPOLY \"B2\",1,2,3\n");
  const std::vector<int32_t> polys = {0, 1};
  try {
    BuildPackageText(doc, {}, polys, true, 0, 0);
    // Reached only if no exception was thrown, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kConvert);
    EXPECT_EQ(error.Text().toStdString(), "'' is not a valid integer value");
  }
  // With renumbering off no Z is read.
  EXPECT_EQ(BuildPackageText(doc, {}, polys, false, 0, 0),
            Crlf(";0,0,0\nPOLY \"A1\",1,2,3,4\nPOLY \"B2\",1,2,3\n"));
}

}  // namespace
}  // namespace vesk
