#include "mission/tile_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>

#include "mission/mission_text.h"
#include "platform/errors.h"

namespace vesk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

MissionDocument Indexed(std::vector<std::string> lines) {
  MissionDocument doc;
  doc.lines = std::move(lines);
  IndexMission(doc);
  return doc;
}

// A table and memo that already hold something, to see what a fill keeps and what it replaces.
struct Filled {
  TileTable table;
  std::vector<std::string> memo{"old memo line"};
  Filled() {
    table.SetCell(1, kColX, "old");
    table.AddRow();
    table.SetCell(2, kColFile, "old.bmp");
  }
};

// Fills and returns the conversion error's text, or an empty text when there was none.
QString FillError(const MissionDocument& doc, Filled& filled) {
  try {
    FillTileTable(doc, filled.table, filled.memo);
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kConvert);
    return e.Text();
  }
  return {};
}

TEST(FillTileTableTest, OneRowPerTileInDecimalWithTheObjectValue) {
  const MissionDocument doc = Indexed({
      "POLY \"A\",1,2,10,40,0",
      "POINT 1,2",
      "TILE 1, 2, 3, 4, 5, 6, 7, \"A.RLE\",\"X  \"",
      "\tTILEID +5, 007, $10, -0x10, 0, 0, 9, \"NOEXT\",\"XY \"",
      "POLY \"B\",1,2,-3,1,0",
      "TILE 9,9,0,0,0,0,0,\"\xC4.BMP\",\" Y \"",
  });
  Filled filled;
  ASSERT_EQ(FillError(doc, filled), QString());

  EXPECT_THAT(filled.memo, ElementsAre(doc.lines[2],
                                       "TILEID +5, 007, $10, -0x10, 0, 0, 9, "
                                       "\"NOEXT\",\"XY \"",
                                       doc.lines[5]));
  ASSERT_EQ(filled.table.RowCount(), 4);
  EXPECT_EQ(filled.table.Row(1),
            (TileRow{"1", "2", "3", "4", "5", "6", "7", "A.RLE", "X  ", "RLE", "50"}));
  EXPECT_EQ(filled.table.Row(2),
            (TileRow{"5", "7", "16", "-16", "0", "0", "9", "NOEXT", "XY ", "NOE", "50"}));
  EXPECT_EQ(filled.table.Row(3),
            (TileRow{"9", "9", "0", "0", "0", "0", "0", "\xC4.BMP", " Y ", "BMP", "-2"}));
}

TEST(FillTileTableTest, RowCountIsTileCountPlusOneAndAtLeastTwo) {
  for (int tiles : {0, 1, 3}) {
    std::vector<std::string> lines = {"POLY \"A\",1,2,3,4,5"};
    for (int i = 0; i < tiles; ++i) lines.push_back("TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"");
    Filled filled;
    ASSERT_EQ(FillError(Indexed(lines), filled), QString());
    EXPECT_EQ(filled.memo.size(), static_cast<size_t>(tiles));
    ASSERT_EQ(filled.table.RowCount(), std::max(2, tiles + 1)) << tiles;
    // The last row holds the last tile, or nothing at all when there is none.
    EXPECT_EQ(filled.table.Cell(filled.table.RowCount() - 1, kColX), tiles ? "1" : "");
    EXPECT_EQ(filled.table.Cell(1, kColFile), tiles ? "A.BMP" : "");
  }
}

TEST(FillTileTableTest, BadPolyLineChangesNothing) {
  const MissionDocument doc = Indexed({
      "POLY \"A\",1,2,3,4,5",
      "TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"",
      "POLY \"B\",1,2,3 ,4,5",
      "TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"",
  });
  Filled filled;
  const Filled before;
  EXPECT_EQ(FillError(doc, filled), "'3 ' is not a valid integer value");
  EXPECT_EQ(filled.memo, before.memo);
  EXPECT_EQ(filled.table.Rows(), before.table.Rows());
}

TEST(FillTileTableTest, PolyLinesWithoutTilesAreNotRead) {
  const MissionDocument doc = Indexed({
      "POLY \"A\",1,2,bad,4,5",
      "POLY \"B\",1,2,3,4,5",
      "TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"",
  });
  Filled filled;
  EXPECT_EQ(FillError(doc, filled), QString());
  EXPECT_EQ(filled.table.Cell(1, kColObject), "7");
}

TEST(FillTileTableTest, BadTileLineLeavesTheRowsBeforeItAndOneEmptyRow) {
  const MissionDocument doc = Indexed({
      "POLY \"A\",1,2,3,4,5",
      "TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"",
      "TILE 2,2,3,4,5,6,7,\"B.BMP\",\"   \"",
      "TILE 100 , 200, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"",
      "TILE 4,2,3,4,5,6,7,\"D.BMP\",\"   \"",
  });
  Filled filled;
  EXPECT_EQ(FillError(doc, filled), "'100 ' is not a valid integer value");
  EXPECT_EQ(filled.memo.size(), 4u);
  EXPECT_EQ(filled.memo[2], doc.lines[3]);
  ASSERT_EQ(filled.table.RowCount(), 4);
  EXPECT_EQ(filled.table.Cell(1, kColFile), "A.BMP");
  EXPECT_EQ(filled.table.Cell(2, kColFile), "B.BMP");
  EXPECT_EQ(filled.table.Row(3), TileRow{});
}

TEST(FillTileTableTest, BadFirstTileLeavesOneEmptyRow) {
  const MissionDocument doc = Indexed({"POLY \"A\",1,2,3,4,5", "TILE 1,2,3,4,5,6,7 \"A\""});
  Filled filled;
  EXPECT_EQ(FillError(doc, filled), "'' is not a valid integer value");
  EXPECT_THAT(filled.memo, ElementsAre(doc.lines[1]));
  ASSERT_EQ(filled.table.RowCount(), 2);
  EXPECT_EQ(filled.table.Row(1), TileRow{});
}

TEST(FillTileTableTest, TileWithoutPolyHasObjectZero) {
  const MissionDocument doc = Indexed({
      "TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"",
      "POLY \"A\",1,2,30,4,5",
      "TILE 1,2,3,4,5,6,7,\"A.BMP\",\"   \"",
  });
  Filled filled;
  ASSERT_EQ(FillError(doc, filled), QString());
  EXPECT_EQ(filled.table.Cell(1, kColObject), "0");
  EXPECT_EQ(filled.table.Cell(2, kColObject), "34");
}

TEST(TileTableTest, StartsAndResetsWithOneEmptyDataRow) {
  TileTable table;
  EXPECT_EQ(table.RowCount(), 2);
  table.SetCell(1, kColX, "1");
  table.AddRow();
  table.Reset();
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Row(1), TileRow{});
  table.RemoveLastRow();
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_THAT(table.Cell(1, kColFile), IsEmpty());
}

// The picture load fills in Width and Height on rows still read from their lines; such a cell must
// read back exactly as set, stay through edits of other cells and leave with its row.
// A row as read from its line gives the numbers its cells are the texts of; once a cell of it is
// set (a size included), or for a row of its own, only its cells tell.
TEST(TileTableTest, LineFieldsAreTheNumbersOfTheCellsOfAnUneditedRow) {
  const MissionDocument doc = Indexed({
      "POLY \"A\",1,2,10,40,0",
      "TILEID +5, 007, $10, -0x10, 1, 2, 9, \"A.RLE\",\"XY \"",
      "TILE 3,4,0,0,0,0,0,\"B.BMP\",\"   \"",
      "TILE 3,4,0,0,0,0,0,\"C.BMP\",\"   \"",
  });
  TileTable table;
  FillTileTable(doc, table);
  TileFieldViews fields;
  int32_t object = 0;
  ASSERT_TRUE(table.LineFields(1, fields, object));
  const TileRow cells = table.Row(1);
  EXPECT_EQ((std::vector<int32_t>{fields.x, fields.y, fields.width, fields.height,
                                  fields.shift_left, fields.shift_up, fields.light, object}),
            (std::vector<int32_t>{StrToInt(cells[kColX]), StrToInt(cells[kColY]),
                                  StrToInt(cells[kColWidth]), StrToInt(cells[kColHeight]),
                                  StrToInt(cells[kColShiftLeft]), StrToInt(cells[kColShiftUp]),
                                  StrToInt(cells[kColLight]), StrToInt(cells[kColObject])}));
  EXPECT_EQ(fields.file, cells[kColFile]);
  EXPECT_EQ(fields.mirror, cells[kColMirror]);

  table.SetCell(2, kColWidth, "12");
  table.SetCell(3, kColFile, "D.BMP");
  table.AddRow();
  for (const int row : {2, 3, 4}) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(table.LineFields(row, fields, object));
  }
}

TEST(TileTableTest, SizeCellsSetOnRowsReadFromTheirLines) {
  const MissionDocument doc = Indexed({
      "POLY \"A\",1,2,10,40,0",
      "TILE 1,2,0,0,5,6,7,\"A.BMP\",\"   \"",
      "TILE 3,4,0,0,0,0,0,\"B.BMP\",\"   \"",
  });
  struct Case {
    std::string value;  // what the size cells are set to
  };
  for (const Case& c : {Case{"12"}, Case{"-3"}, Case{"0"}, Case{"007"}, Case{"+5"}, Case{""},
                        Case{"2147483648"}, Case{"-2147483648"}, Case{"x"}}) {
    SCOPED_TRACE(c.value);
    TileTable table;
    FillTileTable(doc, table);
    const size_t unedited = table.MemoryBytes();
    table.SetCell(1, kColWidth, c.value);
    table.SetCell(1, kColHeight, c.value);
    EXPECT_EQ(table.Cell(1, kColWidth), c.value);
    EXPECT_EQ(table.Cell(1, kColHeight), c.value);
    EXPECT_EQ(table.Cell(1, kColShiftLeft), "5");
    EXPECT_EQ(table.Cell(2, kColWidth), "0") << "the other row keeps its cells";
    if (c.value == "12" || c.value == "-3" || c.value == "0") {
      EXPECT_LT(table.MemoryBytes(), unedited + sizeof(TileRow)) << "the row is not copied";
    }
    table.SetCell(1, kColX, "9");
    table.SetCell(1, kColY, "-9");
    EXPECT_EQ(table.Cell(1, kColX), "9");
    EXPECT_EQ(table.Cell(1, kColY), "-9");
    EXPECT_EQ(table.Cell(1, kColWidth), c.value) << "an edit keeps the size";
    EXPECT_EQ(table.Row(1)[kColHeight], c.value);
  }
  // A size set as a number is the size set as its text, on a row read from its line or of its own.
  for (const int32_t size : {12, -3, 0, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(size);
    TileTable as_text;
    TileTable as_number;
    for (TileTable* table : {&as_text, &as_number}) {
      FillTileTable(doc, *table);
      table->SetCell(2, kColX, "1");
    }
    for (const int row : {1, 2}) {
      as_text.SetCell(row, kColWidth, std::to_string(size));
      as_number.SetSize(row, kColWidth, size);
    }
    EXPECT_EQ(as_number.Rows(), as_text.Rows());
    EXPECT_EQ(as_number.MemoryBytes(), as_text.MemoryBytes()) << "row 1 is not copied";
  }
  // A row that goes and comes back from a line has the line's cells again.
  TileTable table;
  FillTileTable(doc, table);
  table.SetCell(2, kColWidth, "40");
  table.RemoveLastRow();
  table.AddRow();
  EXPECT_EQ(table.Cell(2, kColWidth), "");
  table.SetLastRowFromLine(doc.lines, 2, 40);
  EXPECT_EQ(table.Cell(2, kColWidth), "0");
  EXPECT_EQ(table.Cell(2, kColObject), "40");
}

// Cells set on rows read from their lines are kept beside the rows: each row reads the same as a
// row of its own with those cells set, whatever cells and in whatever order, and costs the cells,
// not a copy of the row.
TEST(TileTableTest, CellsSetOnRowsReadFromTheirLinesReadAsRowsOfTheirOwn) {
  const MissionDocument doc = Indexed({
      "POLY \"A\",1,2,10,40,0",
      "TILE 1,2,0,0,5,6,7,\"A.BMP\",\"   \"",
      "TILE 3,4,0,0,0,0,0,\"B.BMP\",\"   \"",
      "TILE 5,6,0,0,0,0,0,\"C.RLE\",\"XY \"",
  });
  const std::vector<std::vector<std::tuple<int, int, std::string>>> sequences = {
      {{1, kColX, "41"}, {1, kColY, "42"}, {3, kColX, "9"}},
      {{2, kColFile, "D.BMP"}, {2, kColMirror, "X  "}, {2, kColFormat, "RLE"}},
      {{1, kColWidth, "x"}, {1, kColWidth, "12"}, {1, kColHeight, "7"}, {1, kColHeight, "+7"}},
      {{3, kColObject, "3"}, {3, kColObject, "40"}, {3, kColLight, ""}},
      // A place kept as a number (a move) and a place typed as text replace each other.
      {{1, kColX, "abc"}, {1, kColX, "41"}, {1, kColX, "+41"}, {1, kColY, "7"}, {1, kColY, ""}},
  };
  for (size_t s = 0; s < sequences.size(); ++s) {
    SCOPED_TRACE(s);
    TileTable table;
    FillTileTable(doc, table);
    std::vector<TileRow> model = table.Rows();
    for (const auto& [row, col, value] : sequences[s]) {
      table.SetCell(row, col, value);
      model[static_cast<size_t>(row - 1)][col] = value;
      ASSERT_EQ(table.Rows(), model);
      ASSERT_GE(table.CellBytesBound(row), value.size());
    }
    table.SetSize(1, kColWidth, 30);
    model[0][kColWidth] = "30";
    EXPECT_EQ(table.Rows(), model) << "a size set as a number replaces a cell set as text";
    // A removed row takes its cells with it; the line read again gives its own cells.
    table.RemoveRows(1, 1);
    model.erase(model.begin());
    EXPECT_EQ(table.Rows(), model);
    table.AddRow();
    table.SetLastRowFromLine(doc.lines, 1, 40);
    EXPECT_EQ(table.Row(table.RowCount() - 1), TileRowOfStatement(doc.lines[1], 40));
  }
  // Two cells edited on each of many rows cost those cells, less than half a copy of each row.
  std::vector<std::string> lines = {"POLY \"A\",1,2,10,40,0"};
  for (int i = 0; i < 1000; ++i) lines.push_back("TILE 1,2,0,0,0,0,0,\"A.BMP\",\"   \"");
  const MissionDocument many = Indexed(lines);
  TileTable table;
  FillTileTable(many, table);
  const size_t unedited = table.MemoryBytes();
  for (int row = 1; row < table.RowCount(); ++row) {
    table.SetCell(row, kColX, "41");
    table.SetCell(row, kColY, "42");
  }
  EXPECT_LT(table.MemoryBytes() - unedited, 1000 * sizeof(TileRow) / 2);
  EXPECT_EQ(table.Cell(1000, kColY), "42");
}

// A copy of a table (the picture load's thread reads one) shares the rows until one of the two
// changes them: each change, on either side, leaves the other table as it was.
TEST(TileTableTest, ACopyAndItsTableChangeApart) {
  const MissionDocument doc = Indexed({
      "POLY \"A\",1,2,10,40,0",
      "TILE 1,2,0,0,5,6,7,\"A.BMP\",\"   \"",
      "TILE 3,4,0,0,0,0,0,\"B.BMP\",\"   \"",
  });
  const std::vector<std::pair<const char*, std::function<void(TileTable&)>>> changes = {
      {"cell", [](TileTable& table) { table.SetCell(2, kColX, "9"); }},
      {"size", [](TileTable& table) { table.SetSize(1, kColWidth, 8); }},
      {"row added", [](TileTable& table) { table.AddRow(); }},
      {"last row removed", [](TileTable& table) { table.RemoveLastRow(); }},
      {"rows inserted", [](TileTable& table) { table.InsertRows(1, {TileRow{"5"}}); }},
      {"rows removed", [](TileTable& table) { table.RemoveRows(1, 1); }},
      {"rows set", [](TileTable& table) { table.SetRows({TileRow{"6"}}); }},
      {"last row from a line",
       [&doc](TileTable& table) { table.SetLastRowFromLine(doc.lines, 1, 3); }},
  };
  for (const auto& [name, change] : changes) {
    for (const bool change_copy : {false, true}) {
      SCOPED_TRACE(std::string(name) + (change_copy ? ", the copy changed" : ""));
      TileTable table;
      FillTileTable(doc, table);
      const std::vector<TileRow> before = table.Rows();
      TileTable copy = table;
      change(change_copy ? copy : table);
      const TileTable& changed = change_copy ? copy : table;
      const TileTable& kept = change_copy ? table : copy;
      EXPECT_EQ(kept.Rows(), before);
      EXPECT_NE(changed.Rows(), before);
    }
  }
}

}  // namespace
}  // namespace vesk
