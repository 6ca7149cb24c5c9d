// The open mission's statements inserted and removed: its lines, its index, the table's rows, the
// rows' edit state and the identities change together.

#include <algorithm>
#include <numeric>
#include <optional>
#include <type_traits>

#include "mission/mission_text.h"
#include "mission/opened_mission.h"
#include "platform/errors.h"

namespace vesk {
namespace {

// The place of the statement on line `line` in an index sorted by line, or -1.
template <typename Statements>
int32_t StatementOnLine(const Statements& statements, int32_t line) {
  const auto it =
      std::lower_bound(statements.begin(), statements.end(), line,
                       [](const auto& statement, int32_t l) { return statement.line < l; });
  return it != statements.end() && it->line == line ? static_cast<int32_t>(it - statements.begin())
                                                    : -1;
}

// Up to this many runs of tiles inserted or removed are told one by one; more, and the table is
// replaced in one pass.
constexpr size_t kRunsOneByOne = 16;

// Calls `run(first, count)` for each run of consecutive numbers of the ascending `numbers`.
template <typename Run>
void ForEachRun(const std::vector<int32_t>& numbers, Run run) {
  for (size_t i = 0; i < numbers.size();) {
    size_t end = i + 1;
    while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1) ++end;
    run(numbers[i], static_cast<int32_t>(end - i), i);
    i = end;
  }
}

}  // namespace

TileRowState OpenedMission::RowState(int row) const {
  TileRowState state;
  state.cells = table_.Row(row);
  state.before_edits = RowBeforeEdits(row);
  AddMovedSavedCells(row, state.saved_cells);
  for (auto it = saved_cells_.lower_bound({row, 0});
       it != saved_cells_.end() && it->first.first == row; ++it) {
    state.saved_cells.emplace_back(it->first.second, it->second);
  }
  return state;
}

void OpenedMission::EraseRowStates(int first_row, int count) {
  const int end = first_row + count;
  if (!moved_from_.empty()) {
    std::vector<int> rows(static_cast<size_t>(count));
    std::iota(rows.begin(), rows.end(), first_row);
    EraseMovedRows(rows);
  }
  std::set<int> edited;
  for (const int row : edited_rows_) {
    if (row < first_row) edited.insert(row);
    if (row >= end) edited.insert(row - count);
  }
  edited_rows_ = std::move(edited);
  std::map<int, TileRow> before;
  for (auto& [row, cells] : rows_before_edits_) {
    if (row < first_row) before.emplace(row, std::move(cells));
    if (row >= end) before.emplace(row - count, std::move(cells));
  }
  rows_before_edits_ = std::move(before);
  std::map<std::pair<int, int>, std::string> saved;
  for (auto& [cell, text] : saved_cells_) {
    if (cell.first < first_row) saved.emplace(cell, std::move(text));
    if (cell.first >= end)
      saved.emplace(std::make_pair(cell.first - count, cell.second), std::move(text));
  }
  saved_cells_ = std::move(saved);
}

void OpenedMission::InsertRowStates(int first_row, std::vector<TileRowState> states) {
  const int count = static_cast<int>(states.size());
  if (static_cast<size_t>(first_row - 1) <= moved_from_.size() && !moved_from_.empty()) {
    moved_from_.insert(moved_from_.begin() + (first_row - 1), static_cast<size_t>(count),
                       std::nullopt);
  }
  std::set<int> edited;
  for (const int row : edited_rows_) edited.insert(row >= first_row ? row + count : row);
  std::map<int, TileRow> before;
  for (auto& [row, cells] : rows_before_edits_) {
    before.emplace(row >= first_row ? row + count : row, std::move(cells));
  }
  std::map<std::pair<int, int>, std::string> saved;
  for (auto& [cell, text] : saved_cells_) {
    saved.emplace(
        std::make_pair(cell.first >= first_row ? cell.first + count : cell.first, cell.second),
        std::move(text));
  }
  for (int i = 0; i < count; ++i) {
    TileRowState& state = states[static_cast<size_t>(i)];
    const int row = first_row + i;
    if (state.before_edits) {
      edited.insert(row);
      before.emplace(row, std::move(*state.before_edits));
    }
    for (auto& [column, text] : state.saved_cells)
      saved.emplace(std::make_pair(row, column), std::move(text));
  }
  edited_rows_ = std::move(edited);
  rows_before_edits_ = std::move(before);
  saved_cells_ = std::move(saved);
}

namespace {

// The row a key of the rows' edit state names: the key itself, or a cell's row.
int& RowOfKey(int& key) { return key; }
int& RowOfKey(std::pair<int, int>& key) { return key.first; }

// Gives every key of an ordered container (keyed by row, or by row and column) its row's new
// number, or drops it, moving the nodes over so that no value is copied: `renumbered(row)` gives
// the new row or nothing. The new numbers keep the order.
template <typename Container, typename Renumber>
void RenumberRows(Container& container, Renumber renumbered) {
  Container out;
  while (!container.empty()) {
    auto node = container.extract(container.begin());
    auto& key = [&node]() -> auto& {
      if constexpr (requires { node.key(); }) {
        return node.key();
      } else {
        return node.value();
      }
    }
    ();
    using Key = std::remove_cvref_t<decltype(key)>;
    Key changed = key;
    const std::optional<int> to = renumbered(RowOfKey(changed));
    if (!to) continue;
    RowOfKey(changed) = *to;
    key = changed;
    out.insert(out.end(), std::move(node));
  }
  container = std::move(out);
}

}  // namespace

void OpenedMission::EraseRowStateSet(const std::vector<int>& rows) {
  if (rows.empty()) return;
  // A row's new number: its number less the rows removed above it; nothing for a removed row.
  const auto renumbered = [&rows](int row) -> std::optional<int> {
    const auto at = std::lower_bound(rows.begin(), rows.end(), row);
    if (at != rows.end() && *at == row) return std::nullopt;
    return row - static_cast<int>(at - rows.begin());
  };
  EraseMovedRows(rows);
  RenumberRows(edited_rows_, renumbered);
  RenumberRows(rows_before_edits_, renumbered);
  RenumberRows(saved_cells_, renumbered);
}

void OpenedMission::InsertRowStateSet(const std::vector<int>& rows,
                                      std::vector<TileRowState> states) {
  if (rows.empty()) return;
  // An old row's new number: its number plus the new rows that come before it once inserted,
  // the largest k with rows[k - 1] - (k - 1) <= row, found by halving (rows[k] - k never
  // decreases).
  const auto renumbered = [&rows](int row) -> std::optional<int> {
    int low = 0;
    int high = static_cast<int>(rows.size());
    while (low < high) {
      const int mid = (low + high) / 2;
      if (rows[static_cast<size_t>(mid)] - mid <= row) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return row + low;
  };
  if (!moved_from_.empty()) {
    // Each new row stands at its place after the insert; the old ones move down around them.
    std::vector<std::optional<Place>> moved(moved_from_.size() + rows.size());
    size_t old = 0;
    size_t next = 0;
    for (size_t at = 0; at < moved.size(); ++at) {
      if (next < rows.size() && static_cast<size_t>(rows[next] - 1) == at) {
        ++next;
      } else if (old < moved_from_.size()) {
        moved[at] = moved_from_[old++];
      }
    }
    moved_from_ = std::move(moved);
  }
  RenumberRows(edited_rows_, renumbered);
  RenumberRows(rows_before_edits_, renumbered);
  RenumberRows(saved_cells_, renumbered);
  for (size_t i = 0; i < rows.size(); ++i) {
    TileRowState& state = states[i];
    const int row = rows[i];
    if (state.before_edits) {
      edited_rows_.insert(row);
      rows_before_edits_.emplace(row, std::move(*state.before_edits));
    }
    for (auto& [column, text] : state.saved_cells) {
      saved_cells_.emplace(std::make_pair(row, column), std::move(text));
    }
  }
}

LineChange OpenedMission::ApplyLineChange(const LineChange& asked) {
  const bool was_modified = IsModified();
  const size_t old_count = doc_.lines.size();
  const int32_t old_tiles = static_cast<int32_t>(doc_.tiles.size());
  if (!ids_made_) {
    tile_ids_.resize(doc_.tiles.size());
    std::iota(tile_ids_.begin(), tile_ids_.end(), StatementId{0});
    poly_ids_.resize(doc_.polys.size());
    std::iota(poly_ids_.begin(), poly_ids_.end(), StatementId{0});
    next_id_ = static_cast<StatementId>(std::max(doc_.tiles.size(), doc_.polys.size()));
    ids_made_ = true;
  }
  if (origin_.empty()) {
    origin_.resize(old_count);
    std::iota(origin_.begin(), origin_.end(), int32_t{0});
  }

  // What undoes the change: the removed lines put back as they stand, with their rows.
  LineChange inverse;
  std::vector<int32_t> removed_tiles;
  std::vector<int32_t> removed_polys;
  for (const int32_t line : asked.removed) {
    PlacedLine placed{line, std::string(doc_.lines[line]), origin_[static_cast<size_t>(line)]};
    if (const int32_t tile = StatementOnLine(doc_.tiles, line); tile >= 0) {
      placed.id = tile_ids_[static_cast<size_t>(tile)];
      placed.row = RowState(tile + 1);
      removed_tiles.push_back(tile);
    } else if (const int32_t poly = StatementOnLine(doc_.polys, line); poly >= 0) {
      placed.id = poly_ids_[static_cast<size_t>(poly)];
      removed_polys.push_back(poly);
    }
    inverse.inserted.push_back(std::move(placed));
  }
  // Removed lines that come back elsewhere come as they stand.
  LineChange change{asked.removed, {}};
  change.inserted.reserve(asked.inserted.size());
  for (const PlacedLine& placed : asked.inserted) {
    if (placed.from < 0) {
      change.inserted.push_back(placed);
      continue;
    }
    const auto removed_at =
        std::lower_bound(change.removed.begin(), change.removed.end(), placed.from);
    if (removed_at == change.removed.end() || *removed_at != placed.from) {
      ThrowListIndexError(placed.from);
    }
    PlacedLine moved = inverse.inserted[static_cast<size_t>(removed_at - change.removed.begin())];
    moved.line = placed.line;
    change.inserted.push_back(std::move(moved));
  }
  for (const PlacedLine& placed : change.inserted) inverse.removed.push_back(placed.line);

  // The new lines, where each line comes from, and the statements' identities in their new order.
  std::vector<MissionLines::Splice> splices;
  std::vector<int32_t> origin;
  origin.reserve(old_count + change.inserted.size());
  std::vector<StatementId> tile_ids;
  std::vector<StatementId> poly_ids;
  tile_ids.reserve(tile_ids_.size() + change.inserted.size());
  poly_ids.reserve(poly_ids_.size());
  const auto splice_at = [&](size_t at) -> MissionLines::Splice& {
    if (splices.empty() || splices.back().at + splices.back().remove != at) {
      splices.push_back({at, 0, {}});
    }
    return splices.back();
  };
  size_t removed = 0;
  size_t inserted = 0;
  size_t tile = 0;
  size_t poly = 0;
  int32_t after = 0;
  for (size_t line = 0; line <= old_count;) {
    if (inserted < change.inserted.size() && change.inserted[inserted].line == after) {
      const PlacedLine& placed = change.inserted[inserted++];
      splice_at(line).insert.push_back(placed.text);
      origin.push_back(static_cast<int32_t>(placed.origin >= 0 ? placed.origin : next_line_id_++));
      const StatementId id = placed.id != kNewStatement ? placed.id : next_id_++;
      switch (StatementKind(placed.text)) {
        case Statement::kTile:
          tile_ids.push_back(id);
          break;
        case Statement::kPoly:
          poly_ids.push_back(id);
          break;
        case Statement::kOther:
          break;
      }
      ++after;
      continue;
    }
    if (line == old_count) break;
    const bool is_tile =
        tile < doc_.tiles.size() && doc_.tiles[tile].line == static_cast<int32_t>(line);
    const bool is_poly =
        poly < doc_.polys.size() && doc_.polys[poly].line == static_cast<int32_t>(line);
    if (removed < change.removed.size() && change.removed[removed] == static_cast<int32_t>(line)) {
      ++splice_at(line).remove;
      ++removed;
    } else {
      origin.push_back(origin_[line]);
      if (is_tile) tile_ids.push_back(tile_ids_[tile]);
      if (is_poly) poly_ids.push_back(poly_ids_[poly]);
      ++after;
    }
    tile += is_tile ? 1 : 0;
    poly += is_poly ? 1 : 0;
    ++line;
  }
  doc_.lines = doc_.lines.Spliced(splices);
  IndexMission(doc_);
  tile_ids_ = std::move(tile_ids);
  poly_ids_ = std::move(poly_ids);
  origin_ = std::move(origin);
  // Back to the file's own lines in their order (an undo), the lines are the file's again.
  lines_differ_ = origin_.size() != disk_.size();
  for (int32_t line = 0; !lines_differ_ && line < static_cast<int32_t>(origin_.size()); ++line) {
    lines_differ_ = DiskLineOf(line) != line;
  }

  // The table's rows follow, the removed ones first (from the last), then the inserted ones.
  std::vector<int32_t> inserted_tiles;
  std::vector<TileRowState> inserted_rows;
  std::vector<int32_t> inserted_polys;
  for (const PlacedLine& placed : change.inserted) {
    if (const int32_t t = StatementOnLine(doc_.tiles, placed.line); t >= 0) {
      inserted_tiles.push_back(t);
      inserted_rows.push_back(placed.row.value_or(TileRowState{}));
    } else if (const int32_t p = StatementOnLine(doc_.polys, placed.line); p >= 0) {
      inserted_polys.push_back(p);
    }
  }
  const int32_t new_tiles = static_cast<int32_t>(doc_.tiles.size());
  // A table without tiles holds one empty row: its first tile or its last replaces the table.
  // So do many runs of tiles: the table is changed in one pass, not once a run.
  size_t runs_count = 0;
  ForEachRun(removed_tiles, [&](int32_t, int32_t, size_t) { ++runs_count; });
  ForEachRun(inserted_tiles, [&](int32_t, int32_t, size_t) { ++runs_count; });
  const bool many = runs_count > kRunsOneByOne;
  const bool whole = many || ((old_tiles == 0 || new_tiles == 0) &&
                              (removed_tiles.size() + inserted_tiles.size()) > 0);
  // Tiles that go and come back elsewhere in one piece, the same tiles in the same order, moved.
  std::vector<StatementId> removed_ids;
  for (const PlacedLine& placed : inverse.inserted) {
    if (placed.row) removed_ids.push_back(placed.id);
  }
  std::vector<StatementId> inserted_ids;
  for (const int32_t t : inserted_tiles) inserted_ids.push_back(tile_ids_[static_cast<size_t>(t)]);
  const auto one_run = [](const std::vector<int32_t>& tiles) {
    return !tiles.empty() && tiles.back() - tiles.front() + 1 == static_cast<int32_t>(tiles.size());
  };
  const bool moved =
      !whole && one_run(removed_tiles) && one_run(inserted_tiles) && removed_ids == inserted_ids;
  // Where the moved tiles go, counted as before the move (in front of that tile).
  const int32_t moved_to =
      !moved ? 0
             : (inserted_tiles.front() < removed_tiles.front()
                    ? inserted_tiles.front()
                    : inserted_tiles.front() + static_cast<int32_t>(removed_tiles.size()));
  const bool quiet = whole || moved;
  if (whole) emit TableResetStarting();
  if (moved) {
    emit TilesAboutToBeMoved(removed_tiles.front(), static_cast<int32_t>(removed_tiles.size()),
                             moved_to);
  }
  if (many) {
    std::vector<int> rows;
    rows.reserve(removed_tiles.size());
    for (const int32_t t : removed_tiles) rows.push_back(t + 1);
    std::sort(rows.begin(), rows.end());
    table_.RemoveRowSet(rows);
    EraseRowStateSet(rows);
    if (old_tiles == 0 && !inserted_tiles.empty()) table_.Reset();
    rows.clear();
    std::vector<TileRow> cells;
    for (size_t i = 0; i < inserted_tiles.size(); ++i) {
      rows.push_back(inserted_tiles[i] + 1);
      cells.push_back(inserted_rows[i].cells);
    }
    table_.InsertRowSet(rows, std::move(cells));
    InsertRowStateSet(rows, std::move(inserted_rows));
  } else {
    std::vector<std::pair<int32_t, int32_t>> runs;
    ForEachRun(removed_tiles,
               [&](int32_t first, int32_t count, size_t) { runs.emplace_back(first, count); });
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      const auto [first, count] = *it;
      if (!quiet) emit TilesAboutToBeRemoved(first, count);
      table_.RemoveRows(first + 1, count);
      EraseRowStates(first + 1, count);
      if (!quiet) emit TilesRemoved(first, count);
    }
    if (old_tiles == 0 && !inserted_tiles.empty()) table_.Reset();
    ForEachRun(inserted_tiles, [&](int32_t first, int32_t count, size_t at) {
      if (!quiet) emit TilesAboutToBeInserted(first, count);
      std::vector<TileRow> cells;
      std::vector<TileRowState> states;
      for (size_t i = at; i < at + static_cast<size_t>(count); ++i) {
        cells.push_back(inserted_rows[i].cells);
        states.push_back(std::move(inserted_rows[i]));
      }
      table_.InsertRows(first + 1, std::move(cells));
      InsertRowStates(first + 1, std::move(states));
      if (!quiet) emit TilesInserted(first, count);
    });
  }
  // The empty row that stood for no tile goes once there are tiles.
  // (Also when every tile went and others came: the table emptied to that row first.)
  if (new_tiles > 0 && table_.RowCount() - 1 > new_tiles) {
    table_.RemoveRows(table_.RowCount() - 1, 1);
  }
  if (whole) emit TableReset();
  if (moved) {
    emit TilesMoved(removed_tiles.front(), static_cast<int32_t>(removed_tiles.size()), moved_to);
  }
  ForEachRun(removed_polys,
             [this](int32_t first, int32_t count, size_t) { emit PolysRemoved(first, count); });
  ForEachRun(inserted_polys,
             [this](int32_t first, int32_t count, size_t) { emit PolysInserted(first, count); });
  SetModifiedState(was_modified);
  emit LinesChanged();
  return inverse;
}

}  // namespace vesk
