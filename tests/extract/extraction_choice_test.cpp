/*
 * Checks two directions on one small indexed mission: ChooseByClick turns a clicked tile into the
 * number and tiles of an entry, and TilesOfEntry turns an entry back into its tiles. Both tests
 * build the same document, so expected numbers can be read off its lines. Tiles and POLYs are
 * counted separately, each from 0 in line order.
 */
#include "extract/extraction_choice.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// A loose tile, then POLY 0 with tiles 1 and 2, POLY 1 without tiles, POLY 2 with tile 3.
MissionDocument Mission() {
  MissionDocument doc;
  doc.lines = {"TILE", "POLY \"A\"", "TILE", "TILE", "POLY \"B\"", "POLY \"C\"", "TILE"};
  IndexMission(doc);
  return doc;
}

TEST(ExtractionChoiceTest, ClicksChooseTheTileOrItsWholePoly) {
  const MissionDocument doc = Mission();
  struct Case {
    int32_t tile;
    bool whole_poly;
    std::optional<int32_t> number;
    std::vector<int32_t> tiles;
  };
  const Case cases[] = {
      {2, false, 2, {2}},           {2, true, 0, {1, 2}},         {3, true, 2, {3}},
      {0, false, 0, {0}},           {0, true, std::nullopt, {}},  // the loose tile has no POLY
      {4, false, std::nullopt, {}}, {-1, true, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tile << (c.whole_poly ? " poly" : " tile"));
    const std::optional<ClickChoice> choice = ChooseByClick(doc, c.tile, c.whole_poly);
    // Stops the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(choice.has_value(), c.number.has_value());
    if (!choice) continue;
    EXPECT_EQ(choice->number, *c.number);
    EXPECT_EQ(choice->tiles, c.tiles);
  }
}

TEST(ExtractionChoiceTest, TakingAnEntryBackNamesItsTiles) {
  const MissionDocument doc = Mission();
  EXPECT_EQ(TilesOfEntry(doc, 0, true), (std::vector<int32_t>{1, 2}));
  // POLY 1 exists without tiles and POLY 7 does not exist; both give an empty list, not an error.
  EXPECT_EQ(TilesOfEntry(doc, 1, true), std::vector<int32_t>{});
  EXPECT_EQ(TilesOfEntry(doc, 7, true), std::vector<int32_t>{});
  EXPECT_EQ(TilesOfEntry(doc, 3, false), std::vector<int32_t>{3});
}

}  // namespace
}  // namespace vesk
