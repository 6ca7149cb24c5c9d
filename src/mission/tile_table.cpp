#include "mission/tile_table.h"

#include <optional>

#include "mission/mission_text.h"
#include "platform/errors.h"

namespace vesk {
namespace {

// A mission line by number; an index that names no line is the list index error, not a crash.
const std::string& LineAt(const MissionDocument& doc, int32_t line) {
  if (line < 0 || static_cast<size_t>(line) >= doc.lines.size()) ThrowListIndexError(line);
  return doc.lines[line];
}

// The Object values of every tile, in tile order. Each POLY line is read once, however many tiles it
// has, and only when a tile needs it: a POLY without tiles is never read, so its fields cannot fail
// the fill. The first failure in tile order is the same as when every tile reads its POLY line.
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

void WriteRow(TileFields fields, int32_t object, TileRow& row) {
  row[kColX] = std::to_string(fields.x);
  row[kColY] = std::to_string(fields.y);
  row[kColWidth] = std::to_string(fields.width);
  row[kColHeight] = std::to_string(fields.height);
  row[kColShiftLeft] = std::to_string(fields.shift_left);
  row[kColShiftUp] = std::to_string(fields.shift_up);
  row[kColLight] = std::to_string(fields.light);
  row[kColFormat] = TileFormat(fields.file);
  row[kColFile] = std::move(fields.file);
  row[kColMirror] = std::move(fields.mirror);
  row[kColObject] = std::to_string(object);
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
  for (const TATile& tile : doc.tiles) memo_lines.push_back(Trim(LineAt(doc, tile.line)));
  const std::vector<int32_t> objects = ObjectValues(doc);
  memo = std::move(memo_lines);

  table.Reset();
  table.Rows().reserve(memo.size() + 1);
  for (size_t i = 0; i < memo.size(); ++i) {
    // The whole line is read first: a bad field leaves the row it would have filled empty. That
    // empty row is the last one, and rows 1..i keep the tiles before it.
    TileFields fields = ReadTileFields(memo[i]);
    WriteRow(std::move(fields), objects[i], table.Rows().back());
    table.AddRow();
  }
  // Every tile added one row too many: the empty one after the last tile. With no tile, the single
  // empty data row stays (RemoveLastRow keeps it).
  table.RemoveLastRow();
}

}  // namespace vesk
