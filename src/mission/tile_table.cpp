#include "mission/tile_table.h"

#include <atomic>
#include <optional>

#include "mission/mission_text.h"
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

// Every change of any table takes a new number, so a cached row is never taken for another.
uint64_t NextVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// The row read last, per thread: a walk over the table asks for several cells of one row in turn,
// and reads its line once for all of them.
struct ParsedRowCache {
  const void* table = nullptr;
  uint64_t version = 0;
  int row = 0;
  TileRow cells;
};

}  // namespace

TileTable::TileTable() : rows_{RowSource{kOwned, 0}}, owned_(1), version_(NextVersion()) {}

const TileRow& TileTable::Parsed(int row) const {
  const RowSource& source = rows_[row - 1];
  if (source.index & kOwned) return owned_[source.index & ~kOwned];
  // A pointer, not an object: a thread-local object with a destructor would pin the renderer
  // library in memory, which must be released after every snapshot. One small cache per thread
  // that ever reads a row stays for the thread's life.
  thread_local ParsedRowCache* cache_of_thread = nullptr;
  if (!cache_of_thread) cache_of_thread = new ParsedRowCache;
  ParsedRowCache& cache = *cache_of_thread;
  if (cache.table != this || cache.version != version_ || cache.row != row) {
    // Only lines that read as a TILE statement become rows (SetLastRowFromLine), so this cannot
    // fail.
    cache.cells = RowOf(ReadTileFields(lines_[source.index]), source.object);
    cache.table = this;
    cache.version = version_;
    cache.row = row;
  }
  return cache.cells;
}

TileRow& TileTable::Own(int row) {
  RowSource& source = rows_[row - 1];
  if (!(source.index & kOwned)) {
    TileRow cells = Parsed(row);
    owned_.push_back(std::move(cells));
    source.index = kOwned | static_cast<uint32_t>(owned_.size() - 1);
  }
  version_ = NextVersion();
  return owned_[source.index & ~kOwned];
}

std::string TileTable::Cell(int row, int col) const { return Parsed(row)[col]; }

void TileTable::SetCell(int row, int col, std::string value) { Own(row)[col] = std::move(value); }

TileRow TileTable::Row(int row) const { return Parsed(row); }

size_t TileTable::CellBytesBound(int row) const {
  const RowSource& source = rows_[row - 1];
  size_t bytes = 0;
  if (source.index & kOwned) {
    for (const std::string& cell : owned_[source.index & ~kOwned]) bytes += cell.size();
    return bytes;
  }
  // The file and the mirror are parts of the line; the seven numbers and the Object value take at
  // most eleven characters each in decimal, the format three.
  return lines_[source.index].size() + 8 * 11 + 3;
}

std::vector<TileRow> TileTable::Rows() const {
  std::vector<TileRow> rows;
  rows.reserve(rows_.size());
  for (int row = 1; row < RowCount(); ++row) rows.push_back(Parsed(row));
  return rows;
}

void TileTable::Reset() { SetRows({}); }

void TileTable::AddRow() {
  owned_.emplace_back();
  rows_.push_back(RowSource{kOwned | static_cast<uint32_t>(owned_.size() - 1), 0});
  version_ = NextVersion();
}

void TileTable::RemoveLastRow() {
  if (rows_.size() <= 1) return;
  // Rows are only ever removed from the end, so an owned last row is the last of owned_ too.
  if ((rows_.back().index & kOwned) && (rows_.back().index & ~kOwned) + 1 == owned_.size()) {
    owned_.pop_back();
  }
  rows_.pop_back();
  version_ = NextVersion();
}

void TileTable::SetRows(std::vector<TileRow> rows) {
  if (rows.empty()) rows.emplace_back();
  owned_ = std::move(rows);
  // Fresh containers give back the memory of a big table; clear() would keep it.
  rows_ = {};
  rows_.reserve(owned_.size());
  for (size_t i = 0; i < owned_.size(); ++i) {
    rows_.push_back(RowSource{kOwned | static_cast<uint32_t>(i), 0});
  }
  lines_ = {};
  version_ = NextVersion();
}

void TileTable::SetLastRowFromLine(const MissionLines& lines, int32_t line, int32_t object) {
  if (!lines_.SharesBytesWith(lines)) {
    // Rows read from other lines keep their cells.
    for (int row = 1; row < RowCount(); ++row) {
      if (!(rows_[row - 1].index & kOwned)) Own(row);
    }
    lines_ = lines;  // shares the bytes: no copy
  }
  RowSource& last = rows_.back();
  if ((last.index & kOwned) && (last.index & ~kOwned) + 1 == owned_.size()) owned_.pop_back();
  last = RowSource{static_cast<uint32_t>(line), object};
  version_ = NextVersion();
}

size_t TileTable::MemoryBytes() const {
  size_t bytes = rows_.capacity() * sizeof(RowSource) + owned_.capacity() * sizeof(TileRow);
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
  for (const TATile& tile : doc.tiles) LineAt(doc, tile.line);
  const std::vector<int32_t> objects = ObjectValues(doc);
  take_memo();

  table.Reset();
  for (size_t i = 0; i < doc.tiles.size(); ++i) {
    // The whole line is read before its row is set: a bad field leaves that row empty. It is the
    // last row, and rows 1..i keep the tiles before it.
    const int32_t line = doc.tiles[i].line;
    ReadTileFields(doc.lines[line]);
    table.SetLastRowFromLine(doc.lines, line, objects[i]);
    table.AddRow();
  }
  // Every tile added one row too many: the empty one after the last tile. With no tile, the single
  // empty data row stays (RemoveLastRow keeps it).
  table.RemoveLastRow();
}

}  // namespace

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

}  // namespace vesk
