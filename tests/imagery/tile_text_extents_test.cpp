#include "imagery/tile_text_extents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>

namespace vesk {
namespace {

using Found = std::map<std::string, std::pair<int64_t, int64_t>>;

std::optional<Found> ExtentsOf(const std::string& text, int threads) {
  const std::optional<std::vector<CellExtent>> extents = TileExtentsOfText(text, threads);
  if (!extents) return std::nullopt;
  Found found;
  for (const CellExtent& extent : *extents) {
    EXPECT_TRUE(
        found.emplace(std::string(extent.cell), std::pair{extent.right, extent.bottom}).second)
        << "cell twice: " << extent.cell;
  }
  return found;
}

// A text of several megabytes, so that it is read in parts: every tile of the file cell A<k>
// reaches (k + 1) * 10 + its line's number right and down, the last tile of each cell the
// farthest.
TEST(TileExtentsOfTextTest, PartsOnAnyNumberOfThreadsGiveTheSameExtents) {
  std::string text = "; head\r\n";
  constexpr int kLines = 120000;
  for (int line = 0; line < kLines; ++line) {
    if (line % 1000 == 0) text += "POLY \"F\",1,2,3,4,5\r\n   \r\n";
    const int cell = line % 7;
    text += "\tTILE " + std::to_string(line) + ", " + std::to_string(line) + ", " +
            std::to_string((cell + 1) * 10) + ",  " + std::to_string((cell + 1) * 10) +
            ", 0, 0, 0, \"A" + std::to_string(cell) + ".BMP\",\"   \"  \r\n";
  }
  text += "TILE 5,5,0,900000,0,0,0,\"A1.BMP\",\"   \"\r\n";   // no width: not drawn
  text += "TILE 5,5,900000,9,0,0,0,\"-A1.BMP\",\"   \"\r\n";  // "-": not drawn
  text += "TILE 5,5,0,0,0,0,0,\"B.BMP\",\"   \"\r\n";         // its picture's size, not known here
  ASSERT_GT(text.size(), size_t{5} << 20);
  Found expected;
  for (int cell = 0; cell < 7; ++cell) {
    const int last = kLines - 1 - ((kLines - 1 - cell) % 7);
    expected["A" + std::to_string(cell) + ".BMP"] = {last + (cell + 1) * 10,
                                                     last + (cell + 1) * 10};
  }
  constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
  expected["B.BMP"] = {kNone, kNone};
  for (int threads : {1, 2, 3, 5, 16}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(ExtentsOf(text, threads), expected);
    // Where each cell is first named: A0 .. A6 in the first lines, B.BMP in the last.
    std::vector<CellExtent> cells = TileExtentsOfText(text, threads).value();
    std::sort(cells.begin(), cells.end(),
              [](const CellExtent& a, const CellExtent& b) { return a.first < b.first; });
    std::string order;
    for (const CellExtent& cell : cells) order += std::string(cell.cell) + " ";
    EXPECT_EQ(order, "A0.BMP A1.BMP A2.BMP A3.BMP A4.BMP A5.BMP A6.BMP B.BMP ");
    EXPECT_EQ(text.substr(cells.back().first, 6), "TILE 5");
  }
  // A Ctrl+Z in the middle ends the text for every part after it.
  std::string cut = text;
  const size_t middle = cut.find("\tTILE 60000,");
  cut.insert(middle, "\x1a");
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    const std::optional<Found> found = ExtentsOf(cut, threads);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->at("A0.BMP").first, 59997 + 10);
  }
  // What the open would fail on, anywhere, leaves the text to the open.
  for (const char* bad : {"TILE 1,2,3,4q,0,0,0,\"A.BMP\",\"\"\r\n", "POLY \"G\",1,2,z,4,5\r\n",
                          "TILE 1,2,3,4,0,0,0,\"A\rB.BMP\",\"\"\r\n"}) {
    SCOPED_TRACE(bad);
    std::string broken = text;
    broken.insert(broken.find("\tTILE 90000,"), bad);
    for (int threads : {1, 4}) EXPECT_EQ(ExtentsOf(broken, threads), std::nullopt);
  }
}

}  // namespace
}  // namespace vesk
