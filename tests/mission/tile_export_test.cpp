#include "mission/tile_export.h"

#include <gtest/gtest.h>

#include "imagery/picture_fixtures.h"

namespace vesk {
namespace {

using test::MakeTable;
using test::Row;

TEST(TileExportTest, LineOfARowByteForByte) {
  struct Case {
    TileRow row;
    const char* line;
  };
  const Case cases[] = {
      {Row({"100", "200", "64", "32", "0", "-5", "3", "A.RLE", "X-", "RLE", "9"}),
       "\tTILE  100, 200, 64, 32, 0, -5, 3, \"A.RLE\",\"X-\""},
      // The format cell is the ending: an edit from RLE to BMP renames the file.
      {Row({"1", "2", "0", "0", "0", "0", "0", "A.RLE", "", "BMP", ""}),
       "\tTILE  1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"\""},
      // Up to the first "." only; no "." leaves the format alone.
      {Row({"1", "2", "3", "4", "5", "6", "7", "a.b.rle", "XY ", "RLE"}),
       "\tTILE  1, 2, 3, 4, 5, 6, 7, \"a.RLE\",\"XY \""},
      {Row({"1", "2", "3", "4", "5", "6", "7", "NODOT", "", "BMP"}),
       "\tTILE  1, 2, 3, 4, 5, 6, 7, \"BMP\",\"\""},
      // Cells stand as typed: blanks, no numbers, code page 1251 bytes.
      {Row({" 7", "abc", "", "$10", "+1", "0", "", "\xE4\xEE\xEC.BMP", "\xC0", "BMP"}),
       "\tTILE   7, abc, , $10, +1, 0, , \"\xE4\xEE\xEC.BMP\",\"\xC0\""},
  };
  for (const Case& c : cases) EXPECT_EQ(TileExportLine(c.row), c.line);
}

TEST(TileExportTest, RowsWithAnXCellInTableOrder) {
  const TileTable table = MakeTable({
      Row({"1", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP"}),
      Row({"", "5", "5", "5", "5", "5", "5", "B.BMP", "", "BMP"}),
      Row({"3", "0", "0", "0", "0", "0", "0", "C.BMP", "", "BMP"}),
  });
  const std::vector<std::string> lines = ExportTileLines(table);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\tTILE  1, 0, 0, 0, 0, 0, 0, \"A.BMP\",\"\"");
  EXPECT_EQ(lines[1], "\tTILE  3, 0, 0, 0, 0, 0, 0, \"C.BMP\",\"\"");
  EXPECT_EQ(TileExportFileBytes(lines), lines[0] + "\r\n" + lines[1] + "\r\n");
}

TEST(TileExportTest, EmptyTableExportsNothing) {
  const TileTable before_open;  // one empty data row
  EXPECT_TRUE(ExportTileLines(before_open).empty());
  EXPECT_EQ(TileExportFileBytes({}), "");
}

}  // namespace
}  // namespace vesk
