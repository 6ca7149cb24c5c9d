#include "mission/tile_table.h"

#include <atomic>
#include <charconv>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>

#include "mission/mission_text.h"
#include "platform/code_page.h"
#include "platform/errors.h"

namespace vesk {
namespace {

// A mission line by number; an index that names no line is the list index error, not a crash.
std::string_view LineAt(const MissionDocument& doc, int32_t line) {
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

// The cells of one tile but its file and mirror, which stay empty: the integers in plain decimal,
// so "+5", "007" and "$10" show as 5, 7, 16.
TileRow RowOf(const TileFieldViews& fields, int32_t object) {
  TileRow row;
  row[kColX] = std::to_string(fields.x);
  row[kColY] = std::to_string(fields.y);
  row[kColWidth] = std::to_string(fields.width);
  row[kColHeight] = std::to_string(fields.height);
  row[kColShiftLeft] = std::to_string(fields.shift_left);
  row[kColShiftUp] = std::to_string(fields.shift_up);
  row[kColLight] = std::to_string(fields.light);
  row[kColFormat] = TileFormat(fields.file);
  row[kColObject] = std::to_string(object);
  return row;
}

// Every change of any table takes a new number, so a cached row is never taken for another.
uint64_t NextVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

TileTable::TileTable()
    : rows_(std::make_shared<std::vector<RowSource>>(1, RowSource{kOwned, 0})),
      owned_(1),
      version_(NextVersion()) {}

std::vector<TileTable::RowSource>& TileTable::ChangedRows() {
  if (rows_.use_count() > 1) rows_ = std::make_shared<std::vector<RowSource>>(*rows_);
  return *rows_;
}

std::string_view TileTable::CellsOfRow::Cell(int col) const {
  if (col == kColFile) return file;
  if (col == kColMirror) return mirror;
  return cells[col];
}

TileRow TileTable::CellsOfRow::Copy() const {
  TileRow row = cells;
  row[kColFile] = file;
  row[kColMirror] = mirror;
  return row;
}

template <typename Read>
auto TileTable::WithCells(int row, Read read) const {
  const RowSource& source = (*rows_)[row - 1];
  if (source.index & kOwned) {
    const TileRow& cells = owned_[source.index & ~kOwned];
    return read(CellsOfRow{cells, cells[kColFile], cells[kColMirror]});
  }
  const std::lock_guard<std::mutex> lock(parsed_.mutex);
  if (parsed_.version != version_ || parsed_.row != row) {
    // Only lines that read as a TILE statement become rows (SetLastRowFromLine), so this cannot
    // fail. The file and the mirror stay parts of the line: a cell is copied only when asked for.
    const TileFieldViews fields = ReadTileFieldViews(lines_[source.index]);
    parsed_.cells = RowOf(fields, source.object);
    parsed_.file = fields.file;
    parsed_.mirror = fields.mirror;
    if (static_cast<size_t>(row - 1) < sizes_.size()) {
      const SizeCells& sizes = sizes_[row - 1];
      if (sizes.value[0] != kUnsetSize) parsed_.cells[kColWidth] = std::to_string(sizes.value[0]);
      if (sizes.value[1] != kUnsetSize) parsed_.cells[kColHeight] = std::to_string(sizes.value[1]);
    }
    if (static_cast<size_t>(row - 1) < places_.size()) {
      const SizeCells& place = places_[row - 1];
      if (place.value[0] != kUnsetSize) parsed_.cells[kColX] = std::to_string(place.value[0]);
      if (place.value[1] != kUnsetSize) parsed_.cells[kColY] = std::to_string(place.value[1]);
    }
    for (auto set = set_cells_.lower_bound(CellKey(source.index, 0));
         set != set_cells_.end() && (set->first >> 4) == source.index; ++set) {
      const int col = static_cast<int>(set->first & 15);
      if (col == kColFile) {
        parsed_.file = set->second;
      } else if (col == kColMirror) {
        parsed_.mirror = set->second;
      } else {
        parsed_.cells[col] = set->second;
      }
    }
    parsed_.version = version_;
    parsed_.row = row;
  }
  return read(CellsOfRow{parsed_.cells, parsed_.file, parsed_.mirror});
}

void TileTable::EraseSetCells(uint32_t line) {
  if (set_cells_.empty()) return;
  set_cells_.erase(set_cells_.lower_bound(CellKey(line, 0)),
                   set_cells_.lower_bound(CellKey(line + 1, 0)));
}

bool TileTable::HasSetCells(uint32_t line) const {
  const auto set = set_cells_.lower_bound(CellKey(line, 0));
  return set != set_cells_.end() && (set->first >> 4) == line;
}

TileRow& TileTable::Own(int row) {
  if (!((*rows_)[row - 1].index & kOwned)) {
    TileRow cells = WithCells(row, [](const CellsOfRow& parsed) { return parsed.Copy(); });
    owned_.push_back(std::move(cells));
    const uint32_t line = (*rows_)[row - 1].index;
    ChangedRows()[row - 1].index = kOwned | static_cast<uint32_t>(owned_.size() - 1);
    ClearSizeCells(row);
    EraseSetCells(line);
  }
  version_ = NextVersion();
  return owned_[(*rows_)[row - 1].index & ~kOwned];
}

bool TileTable::SetSizeCell(int row, int col, const std::string& value) {
  if (((*rows_)[row - 1].index & kOwned) ||
      (col != kColWidth && col != kColHeight && col != kColX && col != kColY)) {
    return false;
  }
  // Only text that reads back as itself: "007", "+5" or "-0" must stay as typed.
  const size_t sign = !value.empty() && value[0] == '-' ? 1 : 0;
  if (value.size() == sign || value.size() > sign + 10 ||
      (value[sign] == '0' && (value.size() > sign + 1 || sign == 1))) {
    return false;
  }
  int64_t number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || stop != end || number <= kUnsetSize ||
      number > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  StoreSizeCell(row, col, static_cast<int32_t>(number));
  return true;
}

void TileTable::StoreSizeCell(int row, int col, int32_t value) {
  std::vector<SizeCells>& beside = col == kColX || col == kColY ? places_ : sizes_;
  if (beside.size() < rows_->size()) beside.resize(rows_->size());
  if (!set_cells_.empty()) set_cells_.erase(CellKey((*rows_)[row - 1].index, col));
  beside[row - 1].value[col == kColWidth || col == kColX ? 0 : 1] = value;
  version_ = NextVersion();
}

void TileTable::ClearSizeCells(int row) {
  if (static_cast<size_t>(row - 1) < sizes_.size()) sizes_[row - 1] = SizeCells();
  if (static_cast<size_t>(row - 1) < places_.size()) places_[row - 1] = SizeCells();
}

std::string TileTable::Cell(int row, int col) const {
  return WithCells(row, [col](const CellsOfRow& cells) { return std::string(cells.Cell(col)); });
}

std::string TileTable::CellStart(int row, int col, size_t most) const {
  return WithCells(row, [col, most](const CellsOfRow& cells) {
    return std::string(cells.Cell(col).substr(0, most));
  });
}

void TileTable::SetCell(int row, int col, std::string value) {
  if (SetSizeCell(row, col, value)) return;
  const uint32_t index = (*rows_)[row - 1].index;
  if (index & kOwned) {
    owned_[index & ~kOwned][col] = std::move(value);
  } else {
    // A size or place cell set to other text than a number is no longer the number kept for it.
    if ((col == kColWidth || col == kColHeight) && static_cast<size_t>(row - 1) < sizes_.size()) {
      sizes_[row - 1].value[col == kColWidth ? 0 : 1] = kUnsetSize;
    }
    if ((col == kColX || col == kColY) && static_cast<size_t>(row - 1) < places_.size()) {
      places_[row - 1].value[col == kColX ? 0 : 1] = kUnsetSize;
    }
    set_cells_.insert_or_assign(CellKey(index, col), std::move(value));
  }
  version_ = NextVersion();
}

void TileTable::SetSize(int row, int col, int32_t value) {
  if (((*rows_)[row - 1].index & kOwned) || (col != kColWidth && col != kColHeight) ||
      value == kUnsetSize) {
    SetCell(row, col, std::to_string(value));
    return;
  }
  StoreSizeCell(row, col, value);
}

bool TileTable::LineFields(int row, TileFieldViews& fields, int32_t& object) const {
  const RowSource& source = (*rows_)[row - 1];
  if (source.index & kOwned) return false;
  if (static_cast<size_t>(row - 1) < sizes_.size() && sizes_[row - 1].Any()) return false;
  if (static_cast<size_t>(row - 1) < places_.size() && places_[row - 1].Any()) return false;
  if (!set_cells_.empty() && HasSetCells(source.index)) return false;
  // Only lines that read as a TILE statement become rows (SetLastRowFromLine).
  fields = ReadTileFieldViews(lines_[source.index]);
  object = source.object;
  return true;
}

TileRow TileTable::Row(int row) const {
  return WithCells(row, [](const CellsOfRow& cells) { return cells.Copy(); });
}

size_t TileTable::CellBytesBound(int row) const {
  const RowSource& source = (*rows_)[row - 1];
  size_t bytes = 0;
  if (source.index & kOwned) {
    for (const std::string& cell : owned_[source.index & ~kOwned]) bytes += cell.size();
    return bytes;
  }
  // The file and the mirror are parts of the line; the seven numbers and the Object value take at
  // most eleven characters each in decimal, the format three.
  size_t set = 0;
  for (auto it = set_cells_.lower_bound(CellKey(source.index, 0));
       it != set_cells_.end() && (it->first >> 4) == source.index; ++it) {
    set += it->second.size();
  }
  return lines_[source.index].size() + 8 * 11 + 3 + set;
}

std::vector<TileRow> TileTable::Rows() const {
  std::vector<TileRow> rows;
  rows.reserve(rows_->size());
  for (int row = 1; row < RowCount(); ++row) rows.push_back(Row(row));
  return rows;
}

void TileTable::Reset() { SetRows({}); }

void TileTable::AddRow() {
  owned_.emplace_back();
  ChangedRows().push_back(RowSource{kOwned | static_cast<uint32_t>(owned_.size() - 1), 0});
  version_ = NextVersion();
}

void TileTable::RemoveLastRow() {
  if (rows_->size() <= 1) return;
  ClearSizeCells(RowCount() - 1);
  // Rows are only ever removed from the end, so an owned last row is the last of owned_ too.
  std::vector<RowSource>& rows = ChangedRows();
  if ((rows.back().index & kOwned) && (rows.back().index & ~kOwned) + 1 == owned_.size()) {
    owned_.pop_back();
  }
  if (!(rows.back().index & kOwned)) EraseSetCells(rows.back().index);
  rows.pop_back();
  version_ = NextVersion();
}

void TileTable::InsertRows(int row, std::vector<TileRow> rows) {
  if (rows.empty()) return;
  std::vector<RowSource> sources;
  sources.reserve(rows.size());
  for (TileRow& cells : rows) {
    owned_.push_back(std::move(cells));
    sources.push_back(RowSource{kOwned | static_cast<uint32_t>(owned_.size() - 1), 0});
  }
  std::vector<RowSource>& all = ChangedRows();
  all.insert(all.begin() + (row - 1), sources.begin(), sources.end());
  for (std::vector<SizeCells>* beside : {&sizes_, &places_}) {
    if (static_cast<size_t>(row - 1) < beside->size()) {
      beside->insert(beside->begin() + (row - 1), sources.size(), SizeCells{});
    }
  }
  version_ = NextVersion();
}

void TileTable::RemoveRows(int row, int count) {
  if (count <= 0) return;
  if (static_cast<size_t>(count) >= rows_->size()) {
    Reset();
    return;
  }
  std::vector<RowSource>& rows = ChangedRows();
  const auto first = rows.begin() + (row - 1);
  for (auto it = first; it != first + count; ++it) {
    // The cells of an owned row go; its place in owned_ stays unused until the table is reset.
    if (it->index & kOwned) {
      owned_[it->index & ~kOwned] = TileRow();
    } else {
      EraseSetCells(it->index);
    }
  }
  rows.erase(first, first + count);
  for (std::vector<SizeCells>* beside : {&sizes_, &places_}) {
    if (static_cast<size_t>(row - 1) < beside->size()) {
      const size_t end = std::min(beside->size(), static_cast<size_t>(row - 1 + count));
      beside->erase(beside->begin() + (row - 1), beside->begin() + end);
    }
  }
  version_ = NextVersion();
}

void TileTable::RemoveRowSet(const std::vector<int>& rows) {
  if (rows.empty()) return;
  if (rows.size() >= rows_->size()) {
    Reset();
    return;
  }
  std::vector<RowSource>& all = ChangedRows();
  size_t kept = 0;
  size_t next = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (next < rows.size() && static_cast<size_t>(rows[next] - 1) == i) {
      ++next;
      if (all[i].index & kOwned) {
        owned_[all[i].index & ~kOwned] = TileRow();
      } else {
        EraseSetCells(all[i].index);
      }
      continue;
    }
    all[kept] = all[i];
    if (i < sizes_.size()) sizes_[kept] = sizes_[i];
    if (i < places_.size()) places_[kept] = places_[i];
    ++kept;
  }
  if (!sizes_.empty()) sizes_.resize(std::min(sizes_.size(), kept));
  if (!places_.empty()) places_.resize(std::min(places_.size(), kept));
  all.resize(kept);
  version_ = NextVersion();
}

void TileTable::InsertRowSet(const std::vector<int>& rows, std::vector<TileRow> cells) {
  if (rows.empty()) return;
  const std::vector<RowSource>& before = *rows_;
  const size_t total = before.size() + rows.size();
  std::vector<RowSource> merged;
  merged.reserve(total);
  std::vector<SizeCells> sizes;
  if (!sizes_.empty()) sizes.reserve(total);
  std::vector<SizeCells> places;
  if (!places_.empty()) places.reserve(total);
  size_t next = 0;
  size_t old = 0;
  for (size_t i = 0; i < total; ++i) {
    if (next < rows.size() && static_cast<size_t>(rows[next] - 1) == i) {
      owned_.push_back(std::move(cells[next++]));
      merged.push_back(RowSource{kOwned | static_cast<uint32_t>(owned_.size() - 1), 0});
      if (!sizes_.empty()) sizes.push_back(SizeCells{});
      if (!places_.empty()) places.push_back(SizeCells{});
      continue;
    }
    if (!sizes_.empty()) sizes.push_back(old < sizes_.size() ? sizes_[old] : SizeCells{});
    if (!places_.empty()) places.push_back(old < places_.size() ? places_[old] : SizeCells{});
    merged.push_back(before[old++]);
  }
  rows_ = std::make_shared<std::vector<RowSource>>(std::move(merged));
  sizes_ = std::move(sizes);
  places_ = std::move(places);
  version_ = NextVersion();
}

void TileTable::SetRows(std::vector<TileRow> rows) {
  if (rows.empty()) rows.emplace_back();
  owned_ = std::move(rows);
  // Fresh containers give back the memory of a big table; clear() would keep it.
  auto sources = std::make_shared<std::vector<RowSource>>();
  sources->reserve(owned_.size());
  for (size_t i = 0; i < owned_.size(); ++i) {
    sources->push_back(RowSource{kOwned | static_cast<uint32_t>(i), 0});
  }
  rows_ = std::move(sources);
  lines_ = {};
  sizes_ = {};
  places_ = {};
  set_cells_ = {};
  version_ = NextVersion();
}

void TileTable::SetLastRowFromLine(const MissionLines& lines, int32_t line, int32_t object) {
  if (!lines_.SharesBytesWith(lines)) {
    // Rows read from other lines keep their cells.
    for (int row = 1; row < RowCount(); ++row) {
      if (!((*rows_)[row - 1].index & kOwned)) Own(row);
    }
    lines_ = lines;  // shares the bytes: no copy
  }
  RowSource& last = ChangedRows().back();
  if ((last.index & kOwned) && (last.index & ~kOwned) + 1 == owned_.size()) owned_.pop_back();
  if (!(last.index & kOwned)) EraseSetCells(last.index);
  last = RowSource{static_cast<uint32_t>(line), object};
  EraseSetCells(static_cast<uint32_t>(line));
  ClearSizeCells(RowCount() - 1);
  version_ = NextVersion();
}

size_t TileTable::MemoryBytes() const {
  size_t bytes = rows_->capacity() * sizeof(RowSource) + owned_.capacity() * sizeof(TileRow) +
                 (sizes_.capacity() + places_.capacity()) * sizeof(SizeCells);
  for (const auto& [key, cell] : set_cells_) {
    // A tree node: its links and colour, then the key and the cell.
    bytes += 32 + sizeof(key) + sizeof(cell) + (cell.capacity() > 15 ? cell.capacity() + 1 : 0);
  }
  for (const TileRow& row : owned_) {
    for (const std::string& cell : row) {
      if (cell.capacity() > 15) bytes += cell.capacity() + 1;
    }
  }
  return bytes;
}

namespace {

// The fill, with the memo lines handed to `take_memo` once every POLY line has been read.
template <typename TakeMemo>
void Fill(const MissionDocument& doc, TileTable& table, TakeMemo take_memo) {
  // Everything that can fail on a POLY line is done before the memo or the table is touched.
  const std::vector<int32_t> objects = ObjectValues(doc);
  take_memo();

  table.Reset();
  for (size_t i = 0; i < doc.tiles.size(); ++i) {
    // The whole line is read before its row is set: a bad field leaves that row empty. It is the
    // last row, and rows 1..i keep the tiles before it.
    const int32_t line = doc.tiles[i].line;
    ReadTileFieldViews(doc.lines[line]);
    table.SetLastRowFromLine(doc.lines, line, objects[i]);
    table.AddRow();
  }
  // Every tile added one row too many: the empty one after the last tile. With no tile, the single
  // empty data row stays (RemoveLastRow keeps it).
  table.RemoveLastRow();
}

}  // namespace

TileRow TileRowOfStatement(std::string_view statement, int32_t object) {
  const TileFieldViews fields = ReadTileFieldViews(statement);
  TileRow row = RowOf(fields, object);
  row[kColFile] = fields.file;
  row[kColMirror] = fields.mirror;
  return row;
}

void FillTileTable(const MissionDocument& doc, TileTable& table, std::vector<std::string>& memo) {
  Fill(doc, table, [&] {
    std::vector<std::string> memo_lines;
    memo_lines.reserve(doc.tiles.size());
    for (const TATile& tile : doc.tiles) memo_lines.emplace_back(Trim(LineAt(doc, tile.line)));
    memo = std::move(memo_lines);
  });
}

void FillTileTable(const MissionDocument& doc, TileTable& table) {
  Fill(doc, table, [] {});
}

void FillTileTable(const MissionDocument& doc, TileTable& table,
                   const std::function<void()>& tile_lines_ready) {
  Fill(doc, table, tile_lines_ready);
}

}  // namespace vesk
