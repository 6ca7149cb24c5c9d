#include "mission/tile_table.h"

#include <optional>

#include "mission/bulk_memory.h"
#include "mission/mission_text.h"
#include "platform/errors.h"

namespace vesk {
namespace {

// A mission line by number; an index that names no line is the list index error, not a crash.
const std::string& LineAt(const MissionDocument& doc, int32_t line) {
  if (line < 0 || static_cast<size_t>(line) >= doc.lines.size()) ThrowListIndexError(line);
  return doc.lines[line];
}

// The Object values of every tile, in tile order. Each POLY line is read once, however many tiles
// it has, and only when a tile needs it: a POLY without tiles is never read, so its fields cannot
// fail the fill. The first failure in tile order is the same as when every tile reads its POLY
// line.
std::vector<int32_t> ObjectValues(const MissionDocument& doc) {
  std::vector<std::optional<int32_t>> by_poly(doc.polys.size());
  std::vector<int32_t> values;
  values.reserve(doc.tiles.size());
  for (const TATile& tile : doc.tiles) {
    if (tile.poly < 0) {
      // A tile above the first POLY has no figure to stack with; 0 keeps the cell a whole number.
      values.push_back(0);
      continue;
    }
    if (static_cast<size_t>(tile.poly) >= doc.polys.size()) ThrowListIndexError(tile.poly);
    std::optional<int32_t>& value = by_poly[tile.poly];
    if (!value) value = ReadObjectValue(LineAt(doc, doc.polys[tile.poly].line));
    values.push_back(*value);
  }
  return values;
}

// The cells of one tile: the integers in plain decimal, so "+5", "007" and "$10" show as 5, 7, 16.
TileRow RowOf(TileFields fields, int32_t object) {
  std::string format = TileFormat(fields.file);
  return TileRow{std::to_string(fields.x),
                 std::to_string(fields.y),
                 std::to_string(fields.width),
                 std::to_string(fields.height),
                 std::to_string(fields.shift_left),
                 std::to_string(fields.shift_up),
                 std::to_string(fields.light),
                 std::move(fields.file),
                 std::move(fields.mirror),
                 std::move(format),
                 std::to_string(object)};
}

}  // namespace

TileTable::TileTable() : rows_(1) {}

void TileTable::Reset() { rows_.assign(1, TileRow{}); }

void TileTable::RemoveLastRow() {
  if (rows_.size() > 1) rows_.pop_back();
}

void FillTileTable(const MissionDocument& doc, TileTable& table, std::vector<std::string>& memo) {
  // Everything that can fail on a POLY line is done before the memo or the table is touched.
  std::vector<std::string> memo_lines;
  memo_lines.reserve(doc.tiles.size());
  AdviseBulkWrite(memo_lines.data(), memo_lines.capacity() * sizeof(std::string));
  for (const TATile& tile : doc.tiles) memo_lines.push_back(Trim(LineAt(doc, tile.line)));
  const std::vector<int32_t> objects = ObjectValues(doc);
  memo = std::move(memo_lines);

  table.Reset();
  table.Rows().reserve(memo.size() + 1);
  AdviseBulkWrite(table.Rows().data(), table.Rows().capacity() * sizeof(TileRow));
  for (size_t i = 0; i < memo.size(); ++i) {
    // The whole line is read before its row is written: a bad field leaves that row empty. It is
    // the last row, and rows 1..i keep the tiles before it.
    table.Rows().back() = RowOf(ReadTileFields(memo[i]), objects[i]);
    table.AddRow();
  }
  // Every tile added one row too many: the empty one after the last tile. With no tile, the single
  // empty data row stays (RemoveLastRow keeps it).
  table.RemoveLastRow();
}

}  // namespace vesk
