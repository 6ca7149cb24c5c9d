/*
 * Holds an opened mission as three things kept in step: the document's lines, the table of tile
 * cells, and a record of what the file on disk holds. Edits change only the table, while small
 * records beside it remember what the cells were before. Saving turns those records into line
 * edits, writes them, and makes the result the new state to compare with. The document's lines
 * keep the text they were opened with, so text from earlier saves lies in a map over the disk
 * lines. Table rows count from 1 and tiles from 0, so tile 4 is row 5.
 */
#include "mission/opened_mission.h"

#include <QFileInfo>
#include <tuple>

#include "mission/commands/edit_tile_cells.h"
#include "mission/lines_in_order.h"
#include "mission/mission_text.h"
#include "mission/tile_export.h"
#include "platform/file_access.h"
#include "platform/integer_text.h"

namespace vesk {

// The map of written lines starts empty but never null, because HeldLine reads it without a null
// check.
OpenedMission::OpenedMission(QObject* parent)
    : QObject(parent), written_(std::make_shared<const WrittenLines>()) {}

OpenedMission::~OpenedMission() = default;

// The modified state is read first, since the new document has no path and so IsModified turns
// false. The undo stack goes before the table, because its commands name rows that are about to
// vanish.
void OpenedMission::Clear() {
  const bool was_modified = IsModified();
  undo_.clear();
  emit TableResetStarting();
  table_.Reset();
  ForgetEdits();
  doc_ = MissionDocument();
  StartOver();
  SetModifiedState(was_modified);
  emit TableReset();
  emit Replaced();
}

void OpenedMission::ReadFile(const QString& path) {
  ReadMissionFile(path, doc_);
  StartOver();
  emit Replaced();
}

// Indexing changes the document, so everything derived from it is made anew here as after reading.
void OpenedMission::Index() {
  IndexMission(doc_);
  StartOver();
  emit Replaced();
}

// The path is set after the move, which replaces the whole document, its path included.
void OpenedMission::Adopt(MissionDocument read, const QString& path) {
  doc_ = std::move(read);
  doc_.path = path;
  StartOver();
  emit Replaced();
}

// Makes the current document's lines the state of the disk and drops the maps between lines, ids
// and disk lines. The table and the records of cell edits are left alone; Clear resets those
// itself.
void OpenedMission::StartOver() {
  written_ = std::make_shared<const WrittenLines>();
  unrefreshed_ = {};
  disk_ = doc_.lines;  // shares the bytes
  disk_skips_ = {};
  disk_numbered_ = false;
  // Fresh containers give their memory back.
  origin_ = {};
  // While this and origin_ are empty, a line's number, its id and its disk line are one and the
  // same, so a freshly opened mission needs no tables for them.
  disk_line_ = {};
  // Ids from 0 up to the line count belong to the lines just read. With 100 lines the next free id
  // is 100, which DiskLineOf can tell from a line of the file.
  next_line_id_ = static_cast<int64_t>(doc_.lines.size());
  lines_differ_ = false;
  tile_ids_ = {};
  poly_ids_ = {};
  ids_made_ = false;
  next_id_ = 0;
}

// Rows that only moved have their earlier cells worked out from the table itself, so these are
// stored in full before the table is refilled. The local object's destructor does the closing
// steps, so TableReset follows TableResetStarting even when filling throws.
void OpenedMission::FillTable(const std::function<void()>& tile_lines_ready) {
  KeepEveryMovedRowsCells();
  emit TableResetStarting();
  struct Done {
    OpenedMission* mission;
    ~Done() {
      // The table now matches the file: nothing counts as modified.
      const bool was_modified = mission->IsModified();
      mission->saved_cells_.clear();
      mission->SetModifiedState(was_modified);
      emit mission->TableReset();
    }
  } done{this};
  if (tile_lines_ready) {
    FillTileTable(doc_, table_, tile_lines_ready);
  } else {
    FillTileTable(doc_, table_);
  }
}

// The row count includes the heading row, so the last tile is the count less two: 5 rows mean
// tiles 0 to 3. The signal is sent directly, not through CellsSet, so picture sizes do not count
// as edits or gather for Refresh.
void OpenedMission::PictureSizesFilled() {
  const int32_t last = table_.RowCount() - 2;
  emit CellsChanged({0, last, ColumnBit(kColWidth) | ColumnBit(kColHeight)});
}

// Bypasses the undo stack and the edit records: a picture's size neither marks the mission
// modified nor leads to a rewritten line.
void OpenedMission::SetPictureSize(int row, int column, int32_t value) {
  table_.SetSize(row, column, value);
  emit CellsChanged({row - 1, row - 1, ColumnBit(column)});
}

// An unchanged value pushes nothing, so no empty step lands on the undo stack. Qt's push runs the
// command's redo at once, which is why the cell is not set here.
void OpenedMission::EditCell(int row, int column, std::string bytes) {
  std::string before = table_.Cell(row, column);
  if (before == bytes) return;
  undo_.push(new EditTileCells(*this, {{row, column, std::move(before), std::move(bytes)}}));
}

// Serves both directions: undoing swaps the roles of before and after. The edit records are
// updated the same way either way, so undoing back to the saved values clears the modified state.
void OpenedMission::ApplyCells(const std::vector<CellChange>& changes, bool undoing) {
  if (changes.empty()) return;
  const bool was_modified = IsModified();
  TileCells cells{changes.front().row - 1, changes.front().row - 1, 0};
  for (const CellChange& change : changes) {
    const std::string& from = undoing ? change.after : change.before;
    const std::string& value = undoing ? change.before : change.after;
    // Must come before SetCell, since a row's first edit stores the row as the table holds it now.
    NoteEdit(change.row);
    table_.SetCell(change.row, change.column, value);
    NoteCellChange(change.row, change.column, from, value);
    cells.first = std::min(cells.first, change.row - 1);
    cells.last = std::max(cells.last, change.row - 1);
    cells.columns |= ColumnBit(change.column);
  }
  CellsSet(cells, was_modified);
}

// Widens the range waiting for Refresh to cover these cells too; zero columns mean that nothing is
// waiting. Tiles 2 to 3 and then 7 to 9 become 2 to 9, so the range may cover untouched tiles. The
// caller passes the modified state from before its first change.
void OpenedMission::CellsSet(TileCells cells, bool was_modified) {
  unrefreshed_ = unrefreshed_.columns == 0 ? cells
                                           : TileCells{std::min(unrefreshed_.first, cells.first),
                                                       std::max(unrefreshed_.last, cells.last),
                                                       unrefreshed_.columns | cells.columns};
  emit CellsChanged(cells);
  SetModifiedState(was_modified);
}

void OpenedMission::ApplyMovedCells(const std::vector<CellChange>& changes, bool undoing) {
  ApplyCells(changes, undoing);
  std::vector<int32_t> tiles;
  tiles.reserve(changes.size());
  for (const CellChange& change : changes) {
    // Compares only with the last tile added, so X and Y changes of one row must be neighbours for
    // the tile to be listed once.
    if (tiles.empty() || tiles.back() != change.row - 1) tiles.push_back(change.row - 1);
  }
  if (!tiles.empty()) emit TilesPlaced(tiles);
}

namespace {

// A row's X and Y as numbers: false when either is no number.
bool ReadPlace(const TileTable& table, int row, int32_t& x, int32_t& y) {
  TileFieldViews fields;
  int32_t object = 0;
  if (table.LineFields(row, fields, object)) {
    x = fields.x;
    y = fields.y;
    return true;
  }
  return TryStrToInt(table.Cell(row, kColX), x) && TryStrToInt(table.Cell(row, kColY), y);
}

}  // namespace

// Moves many tiles while storing just the old X and Y of each, not a whole row. `tiles` must be
// ascending, as its ends give the reported range, and `known` is either empty or holds the present
// place of each tile in the same order. A row whose place cannot be read is skipped.
void OpenedMission::ApplyOffset(const std::vector<int32_t>& tiles, int64_t dx, int64_t dy,
                                const std::vector<std::pair<int32_t, int32_t>>& known) {
  if (tiles.empty()) return;
  const bool was_modified = IsModified();
  const size_t rows = static_cast<size_t>(table_.RowCount() - 1);
  if (moved_from_.size() < rows) moved_from_.resize(rows);
  std::vector<int32_t> placed;
  std::vector<std::pair<int32_t, int32_t>> places;
  placed.reserve(tiles.size());
  places.reserve(tiles.size());
  for (size_t i = 0; i < tiles.size(); ++i) {
    const int32_t tile = tiles[i];
    const int row = tile + 1;
    int32_t x = 0;
    int32_t y = 0;
    if (!known.empty()) {
      std::tie(x, y) = known[i];
    } else if (!ReadPlace(table_, row, x, y)) {
      continue;
    }
    // The sum is made in 64 bits and then cut to 32, so a place past the limit wraps around
    // instead of overflowing a signed integer.
    const auto new_x = static_cast<int32_t>(x + dx);
    const auto new_y = static_cast<int32_t>(y + dy);
    placed.push_back(tile);
    places.emplace_back(new_x, new_y);
    std::optional<Place>& from = moved_from_[static_cast<size_t>(tile)];
    // A row is recorded in one of two ways, never both: whole in rows_before_edits_ or by its
    // place in moved_from_. One already stored whole goes on through NoteCellChange below.
    const bool kept_whole = !from && !rows_before_edits_.empty() && rows_before_edits_.count(row);
    if (!from && !kept_whole) {
      from = Place{x, y, false};
      if (edited_rows_.empty() || row > *edited_rows_.rbegin()) {
        edited_rows_.insert(edited_rows_.end(), row);
      } else {
        edited_rows_.insert(row);
      }
    }
    // Only a coordinate that changes is written, so the text of the other cell stays as it was.
    if (dx != 0) {
      std::string text = std::to_string(new_x);
      if (kept_whole) NoteCellChange(row, kColX, std::to_string(x), text);
      table_.SetCell(row, kColX, std::move(text));
    }
    if (dy != 0) {
      std::string text = std::to_string(new_y);
      if (kept_whole) NoteCellChange(row, kColY, std::to_string(y), text);
      table_.SetCell(row, kColY, std::move(text));
    }
    if (from) {
      const bool away = from->x != new_x || from->y != new_y;
      // Counts the rows that stand away from their first place. A tile at X 10 moved by 5 adds
      // one; moved back by 5 it takes one off, and the mission is unmodified again without
      // comparing rows.
      moved_away_ += int64_t{away} - int64_t{from->away};
      from->away = away;
    }
  }
  const TileCells cells{tiles.front(), tiles.back(),
                        (dx != 0 ? ColumnBit(kColX) : 0) | (dy != 0 ? ColumnBit(kColY) : 0)};
  CellsSet(cells, was_modified);
  if (!placed.empty()) emit TilesPlaced(placed, places);
}

void OpenedMission::Refresh() {
  const TileCells since = unrefreshed_;
  // Emptied before the signal, so changes that a listener makes while refreshing gather for the
  // next Refresh and are not lost.
  unrefreshed_ = {};
  emit Refreshed(since);
}

bool OpenedMission::IsModified() const {
  // The disk's lines are asked too, because a mission whose lines were all removed still has
  // something to save.
  return !doc_.path.isEmpty() && (!doc_.lines.empty() || !disk_.empty()) &&
         (!saved_cells_.empty() || moved_away_ > 0 || lines_differ_);
}

// The list may be shorter than the table, as it grows only in ApplyOffset; a row past its end has
// not moved. Row 0 turns into a huge index and also gives false.
bool OpenedMission::OnlyMoved(int row) const {
  const size_t at = static_cast<size_t>(row - 1);
  return at < moved_from_.size() && moved_from_[at].has_value();
}

// The row as it was before its first edit since the records were last cleared, or nothing for an
// untouched row. For a row that only moved it is built from the present cells with the old X and Y
// put back.
std::optional<TileRow> OpenedMission::RowBeforeEdits(int row) const {
  if (OnlyMoved(row)) {
    // Only the place changed since the first edit.
    const Place& from = *moved_from_[static_cast<size_t>(row - 1)];
    TileRow before = table_.Row(row);
    before[kColX] = std::to_string(from.x);
    before[kColY] = std::to_string(from.y);
    return before;
  }
  const auto it = rows_before_edits_.find(row);
  if (it == rows_before_edits_.end()) return std::nullopt;
  return it->second;
}

// Appends the old X or Y only where the cell now differs from it; a row that is not just moved
// adds nothing.
void OpenedMission::AddMovedSavedCells(int row,
                                       std::vector<std::pair<int, std::string>>& saved) const {
  if (!OnlyMoved(row)) return;
  const Place& from = *moved_from_[static_cast<size_t>(row - 1)];
  for (const auto [column, value] : {std::pair(kColX, from.x), std::pair(kColY, from.y)}) {
    std::string text = std::to_string(value);
    if (table_.Cell(row, column) != text) saved.emplace_back(column, std::move(text));
  }
}

// Turns the short record of a moved row into the full one, as needed before any other cell of it
// changes. The row must have only moved, since its record is read unchecked. The old cells are
// gathered first because the last step drops the place they come from, and saved_cells_ takes over
// from moved_away_ in keeping the mission modified.
void OpenedMission::KeepCellsBeforeEdits(int row) {
  std::optional<TileRow> before = RowBeforeEdits(row);
  std::vector<std::pair<int, std::string>> saved;
  AddMovedSavedCells(row, saved);
  if (moved_from_[static_cast<size_t>(row - 1)]->away) --moved_away_;
  for (auto& [column, text] : saved) saved_cells_.emplace(std::make_pair(row, column), text);
  rows_before_edits_.emplace(row, std::move(*before));
  moved_from_[static_cast<size_t>(row - 1)].reset();
}

void OpenedMission::KeepEveryMovedRowsCells() {
  for (size_t at = 0; at < moved_from_.size(); ++at) {
    if (moved_from_[at]) KeepCellsBeforeEdits(static_cast<int>(at) + 1);
  }
  moved_from_ = {};
  moved_away_ = 0;
}

// Keeps the records aligned with the tiles when rows are removed. Each row may appear only once in
// the list, since a repeat would stop the matching below from advancing.
void OpenedMission::EraseMovedRows(const std::vector<int>& rows) {
  // `rows` ascending: those of them that only moved leave the count of those away.
  if (moved_from_.empty()) return;
  for (const int row : rows) {
    if (OnlyMoved(row) && moved_from_[static_cast<size_t>(row - 1)]->away) --moved_away_;
  }
  // Closes the gaps in one pass. Removing rows 2 and 4 of five skips places 1 and 3, and places 0,
  // 2 and 4 move to 0, 1 and 2.
  size_t out = 0;
  size_t next = 0;
  for (size_t at = 0; at < moved_from_.size(); ++at) {
    if (next < rows.size() && static_cast<size_t>(rows[next] - 1) == at) {
      ++next;
      continue;
    }
    moved_from_[out++] = moved_from_[at];
  }
  moved_from_.resize(out);
}

// Stores the row once, at its first edit, and must run before the cell is set. Later edits find
// the row already listed and leave the stored copy alone.
void OpenedMission::NoteEdit(int row) {
  if (OnlyMoved(row)) {
    KeepCellsBeforeEdits(row);
    return;
  }
  // Edits of many rows (a move of the whole map) come in ascending order: each goes at the end.
  if (edited_rows_.empty() || row > *edited_rows_.rbegin()) {
    edited_rows_.insert(edited_rows_.end(), row);
    rows_before_edits_.emplace_hint(rows_before_edits_.end(), row, table_.Row(row));
    return;
  }
  if (edited_rows_.insert(row).second) rows_before_edits_.try_emplace(row, table_.Row(row));
}

// saved_cells_ holds the saved text of just those cells that differ from it. A cell going from 5
// to 7 stores 5, going on to 9 leaves that 5, and returning to 5 removes the entry.
void OpenedMission::NoteCellChange(int row, int column, const std::string& before,
                                   const std::string& after) {
  const auto key = std::make_pair(row, column);
  // A key past the last one cannot be in the map yet, so it is added at the end without a search;
  // cells edited in ascending order all take this way.
  if (saved_cells_.empty() || saved_cells_.rbegin()->first < key) {
    if (before != after) saved_cells_.emplace_hint(saved_cells_.end(), key, before);
    return;
  }
  const auto saved = saved_cells_.find(key);
  if (saved == saved_cells_.end()) {
    if (before != after) saved_cells_.emplace(key, before);
  } else if (saved->second == after) {
    saved_cells_.erase(saved);
  }
}

// Callers read IsModified before their changes and pass it here, so the signal is sent only when
// the state really turns.
void OpenedMission::SetModifiedState(bool was_modified) {
  if (IsModified() != was_modified) emit ModifiedChanged(IsModified());
}

void OpenedMission::ForgetEdits() {
  edited_rows_.clear();
  rows_before_edits_.clear();
  saved_cells_.clear();
  moved_from_ = {};
  moved_away_ = 0;
}

// Takes a line number of the disk, not of the mission. Text written by an earlier save wins over
// the line as it was read.
std::string_view OpenedMission::HeldLine(size_t line) const {
  if (!written_->empty()) {
    const auto saved = written_->find(static_cast<int32_t>(line));
    if (saved != written_->end()) return saved->second;
  }
  return disk_[line];
}

// Goes from mission line to id and from id to disk line, where an empty map stands for equal
// numbers. The result is -1 for a line the file does not hold, such as one whose id was given
// after the last save.
int64_t OpenedMission::DiskLineOf(int32_t line) const {
  const int64_t id = origin_.empty() ? line : origin_[static_cast<size_t>(line)];
  if (disk_line_.empty()) return id < static_cast<int64_t>(disk_.size()) ? id : -1;
  return id < static_cast<int64_t>(disk_line_.size()) ? disk_line_[static_cast<size_t>(id)] : -1;
}

std::optional<size_t> OpenedMission::HeldLineOf(int32_t line) const {
  const int64_t on_disk = DiskLineOf(line);
  if (on_disk < 0) return std::nullopt;
  return static_cast<size_t>(on_disk);
}

// The line's latest text without unsaved cell edits. A line that is not on disk has only its text
// in the document.
std::string_view OpenedMission::ShownLine(int32_t line) const {
  if (origin_.empty()) return HeldLine(static_cast<size_t>(line));
  const int64_t on_disk = DiskLineOf(line);
  return on_disk >= 0 ? HeldLine(static_cast<size_t>(on_disk)) : doc_.lines[line];
}

std::optional<size_t> OpenedMission::FileLineNumber(int32_t line) const {
  const int64_t on_disk = DiskLineOf(line);
  if (on_disk < 0) return std::nullopt;
  if (disk_numbered_) {
    const auto after = std::upper_bound(
        disk_skips_.begin(), disk_skips_.end(), static_cast<uint64_t>(on_disk),
        [](uint64_t line, const std::pair<uint64_t, uint64_t>& skip) { return line < skip.first; });
    return static_cast<size_t>(on_disk) + 1 +
           (after == disk_skips_.begin() ? 0 : std::prev(after)->second);
  }
  return disk_.FileLineNumber(static_cast<size_t>(on_disk));
}

// Until ids are made, a tile's id is simply its index.
StatementId OpenedMission::TileId(int32_t tile) const {
  return ids_made_ ? tile_ids_[static_cast<size_t>(tile)] : static_cast<StatementId>(tile);
}

StatementId OpenedMission::PolyId(int32_t poly) const {
  return ids_made_ ? poly_ids_[static_cast<size_t>(poly)] : static_cast<StatementId>(poly);
}

namespace {

std::optional<int32_t> PlaceOf(const std::vector<StatementId>& ids, bool made, size_t count,
                               StatementId id) {
  // Without made ids the lookup is a bounds check; afterwards it searches the whole list.
  if (!made) {
    if (id < count) return static_cast<int32_t>(id);
    return std::nullopt;
  }
  const auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) return std::nullopt;
  return static_cast<int32_t>(it - ids.begin());
}

}  // namespace

std::optional<int32_t> OpenedMission::TileWithId(StatementId id) const {
  return PlaceOf(tile_ids_, ids_made_, doc_.tiles.size(), id);
}

std::optional<int32_t> OpenedMission::PolyWithId(StatementId id) const {
  return PlaceOf(poly_ids_, ids_made_, doc_.polys.size(), id);
}

// Only edited rows are looked at. The namespace is spelled out because the method's own name hides
// the function it calls.
int OpenedMission::RowWithLineBreak() const { return vesk::RowWithLineBreak(table_, edited_rows_); }

// The keys are mission lines, not disk lines; ChangesToSave translates them where the two differ.
std::map<int32_t, LineEdit> OpenedMission::RowEdits() const {
  // Each edited row's TILE statement gets the edited cells in place of those fields, everything
  // else of it stays; a row edited back to what it was keeps its line. Rows beyond the mission's
  // tiles have no statement to rewrite.
  std::map<int32_t, LineEdit> edits;
  for (const int row : edited_rows_) {
    const size_t tile = static_cast<size_t>(row - 1);
    const std::optional<TileRow> before = RowBeforeEdits(row);
    if (tile >= doc_.tiles.size() || !before) continue;
    const TileRow after = table_.Row(row);
    if (*before == after) continue;
    const int32_t line = doc_.tiles[tile].line;
    // A statement without the commas or quotes of an edited field is written whole.
    edits[line] = TileStatementEdit(ShownLine(line), *before, after)
                      .value_or(LineEdit(TileExportLine(after)));
  }
  return edits;
}

// `texts` is keyed by mission line and tells Written what was saved, while `changes` is keyed by
// disk line and tells the writer what to do. While lines_differ_ is false the two numberings
// agree, so the edits pass straight through.
OpenedMission::ToSave OpenedMission::ChangesToSave() const {
  ToSave out;
  std::map<int32_t, LineEdit> edits = RowEdits();
  if (!lines_differ_) {
    for (auto& [line, edit] : edits) {
      out.texts[line] = Trim(edit.AppliedTo(HeldLine(static_cast<size_t>(line))));
      out.changes.replaced.emplace(line, std::move(edit));
    }
    return out;
  }
  // The file's lines that stay in their order (the longest run of them) are kept (and edited); the
  // others are removed, and every other mission line is inserted where it stands.
  const int32_t count = static_cast<int32_t>(doc_.lines.size());
  // Lines only removed and inserted leave the file's lines in their order: all of them are kept.
  // Only lines that moved ask for the longest run in order, and for the list it is found in.
  bool in_order = true;
  // One pass checks that the disk lines still rise: 0, 2, 5 is in order, 0, 5, 2 is not. Lines
  // that are not on disk are passed over.
  for (int64_t line = 0, last = -1; in_order && line < count; ++line) {
    const int64_t on_disk = DiskLineOf(static_cast<int32_t>(line));
    if (on_disk < 0) continue;
    in_order = on_disk > last;
    last = on_disk;
  }
  std::vector<char> kept;
  if (in_order) {
    kept.assign(disk_.size(), 0);
    for (int32_t line = 0; line < count; ++line) {
      if (const int64_t on_disk = DiskLineOf(line); on_disk >= 0) kept[on_disk] = 1;
    }
  } else {
    std::vector<int64_t> sequence;
    sequence.reserve(static_cast<size_t>(count));
    for (int32_t line = 0; line < count; ++line) {
      const int64_t on_disk = DiskLineOf(line);
      if (on_disk >= 0) sequence.push_back(on_disk);
    }
    kept = LinesInOrder(sequence, static_cast<int64_t>(disk_.size()));
  }
  std::vector<std::string> pending;
  for (int32_t line = 0; line < count; ++line) {
    const int64_t on_disk = DiskLineOf(line);
    const auto edit = edits.find(line);
    if (on_disk >= 0 && kept[static_cast<size_t>(on_disk)]) {
      if (!pending.empty())
        out.changes.inserted[static_cast<int32_t>(on_disk)] = std::move(pending);
      // A moved-from vector has no promised content, so it is made empty again before more lines
      // gather.
      pending = {};
      if (edit != edits.end()) {
        out.texts[line] = Trim(edit->second.AppliedTo(HeldLine(static_cast<size_t>(on_disk))));
        out.changes.replaced.emplace(static_cast<int32_t>(on_disk), std::move(edit->second));
      }
      continue;
    }
    std::string text = edit != edits.end() ? Trim(edit->second.AppliedTo(ShownLine(line)))
                                           : std::string(ShownLine(line));
    out.texts[line] = text;
    pending.push_back(std::move(text));
  }
  // Lines after the last kept one are filed under the disk's line count, one past its last line.
  if (!pending.empty())
    out.changes.inserted[static_cast<int32_t>(disk_.size())] = std::move(pending);
  for (size_t on_disk = 0; on_disk < kept.size(); ++on_disk) {
    if (!kept[on_disk]) out.changes.removed.insert(static_cast<int32_t>(on_disk));
  }
  return out;
}

// When the writer reports false, the method returns before Written, so the edits stay unsaved and
// the mission stays modified.
bool OpenedMission::Save() {
  // The file holds what earlier saves wrote; the mission lines still hold what was opened. Both
  // are read where they stand, without a copy of the mission.
  ToSave to_save = ChangesToSave();
  const auto held = [this](size_t line) { return HeldLine(line); };
  if (!lines_differ_) {
    if (!vesk::SaveMission(doc_.path, disk_.size(), held, to_save.changes)) return false;
    Written(to_save);
    return true;
  }
  // Lines removed or put in: the file's line numbers change. The new file is read back as it is
  // written, for them and to see that it holds the mission's lines.
  ReadBack read_back;
  auto saved = to_save.texts.begin();  // the lines come in order
  const ReadBackLine check = [&](std::string_view text, uint64_t file_line) {
    // Counted even after a mismatch, so that the total can be compared with the mission's lines at
    // the end; a file with too few lines would otherwise pass.
    const size_t line = read_back.count++;
    if (!read_back.same) return;
    if (line >= doc_.lines.size()) {
      read_back.same = false;
      return;
    }
    while (saved != to_save.texts.end() && saved->first < static_cast<int32_t>(line)) ++saved;
    const bool has_text =
        saved != to_save.texts.end() && saved->first == static_cast<int32_t>(line);
    read_back.same = text == (has_text ? std::string_view(saved->second)
                                       : ShownLine(static_cast<int32_t>(line)));
    const uint64_t skipped = file_line - line - 1;
    if (skipped != (read_back.skips.empty() ? 0 : read_back.skips.back().second)) {
      read_back.skips.emplace_back(line, skipped);
    }
  };
  if (!vesk::SaveMission(doc_.path, disk_.size(), held, to_save.changes, check)) return false;
  read_back.same = read_back.same && read_back.count == doc_.lines.size();
  to_save.changes = {};  // its memory is free for what follows
  Written(to_save, &read_back);
  return true;
}

// The function owns all it needs and does not touch this object, so later edits do not alter its
// result. The file itself is read when the function is called, not when it is made.
std::function<std::optional<std::string>()> OpenedMission::BytesToSave() const {
  return [changes = ChangesToSave().changes, path = doc_.path, disk = disk_,
          written = written_]() -> std::optional<std::string> {
    const auto held = [&](size_t line) -> std::string_view {
      const auto saved = written->find(static_cast<int32_t>(line));
      return saved != written->end() ? std::string_view(saved->second) : disk[line];
    };
    return ChangeMissionLines(ReadFileBytes(path), disk.size(), held, changes);
  };
}

// With lines added, removed or moved, the whole mission is handed over instead of changes to the
// disk's lines.
void OpenedMission::Overwrite() {
  const ToSave to_save = ChangesToSave();
  if (!lines_differ_) {
    const auto held = [this](size_t line) { return HeldLine(line); };
    OverwriteMission(doc_.path, disk_.size(), held, to_save.changes.replaced);
  } else {
    // The editor's lines as it holds them, with the rows' edits.
    LineReplacements replacements;
    for (auto& [line, edit] : RowEdits()) replacements.emplace(line, std::move(edit));
    OverwriteMission(
        doc_.path, doc_.lines.size(),
        [this](size_t line) { return ShownLine(static_cast<int32_t>(line)); }, replacements);
  }
  Written(to_save);
}

// Makes what was just written the new disk state. Line texts and maps are renewed before the edit
// records are dropped, because ShownLine still needs the old ones.
void OpenedMission::Written(const ToSave& saved, const ReadBack* read_back) {
  const bool was_modified = IsModified();
  if (!lines_differ_) {
    // A changed copy replaces the map, since a function from BytesToSave may still share the old
    // one.
    auto written = std::make_shared<WrittenLines>(*written_);
    for (const auto& [line, text] : saved.texts) (*written)[line] = text;
    written_ = std::move(written);
  } else {
    // The file's lines are now the mission's lines, each as the file holds it: read back, so that
    // they know their line numbers in the file.
    const int32_t count = static_cast<int32_t>(doc_.lines.size());
    // Keeps only lines whose written text differs from the document's. It is filled before disk_
    // and written_ change, as ShownLine reads both.
    auto written = std::make_shared<WrittenLines>();
    for (int32_t line = 0; line < count; ++line) {
      const auto text = saved.texts.find(line);
      const std::string_view held = text != saved.texts.end() ? text->second : ShownLine(line);
      if (held != doc_.lines[line]) (*written)[line] = std::string(held);
    }
    disk_numbered_ = false;
    disk_skips_ = {};
    if (read_back) {
      // Read back as it was written: the mission's lines with the saved texts are the file's.
      disk_ = doc_.lines;
      written_ = std::move(written);
      if (read_back->same) {
        disk_skips_ = read_back->skips;
        disk_numbered_ = true;
      }
    } else {
      MissionLines on_disk;
      try {
        on_disk = SplitMissionLines(ReadFileBytes(doc_.path));
      } catch (...) {
        // Not read back: the lines as written stand for the file's.
      }
      // The file's own lines are taken only if their count and every text match what was written.
      bool same = on_disk.size() == doc_.lines.size();
      for (int32_t line = 0; same && line < count; ++line) {
        const auto text = written->find(line);
        same = on_disk[line] ==
               (text != written->end() ? std::string_view(text->second) : doc_.lines[line]);
      }
      if (same) {
        disk_ = std::move(on_disk);
        // The lines just read already contain the saved texts, so nothing needs to lie over them.
        written_ = std::make_shared<const WrittenLines>();
      } else {
        disk_ = doc_.lines;
        written_ = std::move(written);
      }
    }
    // Sized for every id given so far. Ids of removed lines keep -1, so such a line counts as not
    // on disk if it comes back.
    disk_line_.assign(static_cast<size_t>(next_line_id_), -1);
    for (int32_t line = 0; line < count; ++line) {
      const int64_t id = origin_.empty() ? line : origin_[static_cast<size_t>(line)];
      disk_line_[static_cast<size_t>(id)] = line;  // fewer than 2^31 lines
    }
    lines_differ_ = false;
  }
  ForgetEdits();
  SetModifiedState(was_modified);
  emit Saved();
}

}  // namespace vesk
