#include "mission/opened_mission.h"

#include <QFileInfo>

#include "mapview/tile_export.h"
#include "mission/commands/edit_tile_cells.h"
#include "mission/mission_text.h"

namespace vesk {

OpenedMission::OpenedMission(QObject* parent)
    : QObject(parent), written_(std::make_shared<const WrittenLines>()) {}

OpenedMission::~OpenedMission() = default;

void OpenedMission::Clear() {
  undo_.clear();
  emit ReplaceStarting();
  table_.Reset();
  ForgetEdits();
  written_ = std::make_shared<const WrittenLines>();
  doc_ = MissionDocument();
  emit Replaced();
}

void OpenedMission::ReadFile(const QString& path) {
  ReadMissionFile(path, doc_);
  emit Replaced();
}

void OpenedMission::Index() {
  IndexMission(doc_);
  emit Replaced();
}

void OpenedMission::Adopt(MissionDocument read, const QString& path) {
  doc_ = std::move(read);
  doc_.path = path;
  emit Replaced();
}

void OpenedMission::FillTable(const std::function<void()>& tile_lines_ready) {
  emit ReplaceStarting();
  struct Done {
    OpenedMission* mission;
    ~Done() {
      // The table now matches the file: nothing counts as modified.
      const bool was_modified = mission->IsModified();
      mission->saved_cells_.clear();
      mission->SetModifiedState(was_modified);
      emit mission->Replaced();
    }
  } done{this};
  if (tile_lines_ready) {
    FillTileTable(doc_, table_, tile_lines_ready);
  } else {
    FillTileTable(doc_, table_);
  }
}

void OpenedMission::PictureSizesFilled() {
  const int32_t last = table_.RowCount() - 2;
  emit CellsChanged({0, last, ColumnBit(kColWidth) | ColumnBit(kColHeight)});
}

void OpenedMission::SetPictureSize(int row, int column, int32_t value) {
  table_.SetSize(row, column, value);
  emit CellsChanged({row - 1, row - 1, ColumnBit(column)});
}

void OpenedMission::EditCell(int row, int column, std::string bytes) {
  std::string before = table_.Cell(row, column);
  if (before == bytes) return;
  undo_.push(new EditTileCells(*this, {{row, column, std::move(before), std::move(bytes)}}));
}

void OpenedMission::ApplyCells(const std::vector<CellChange>& changes, bool undoing) {
  if (changes.empty()) return;
  const bool was_modified = IsModified();
  TileCells cells{changes.front().row - 1, changes.front().row - 1, 0};
  for (const CellChange& change : changes) {
    const std::string& from = undoing ? change.after : change.before;
    const std::string& value = undoing ? change.before : change.after;
    NoteEdit(change.row);
    table_.SetCell(change.row, change.column, value);
    NoteCellChange(change.row, change.column, from, value);
    cells.first = std::min(cells.first, change.row - 1);
    cells.last = std::max(cells.last, change.row - 1);
    cells.columns |= ColumnBit(change.column);
  }
  emit CellsChanged(cells);
  SetModifiedState(was_modified);
}

bool OpenedMission::IsModified() const {
  return !doc_.path.isEmpty() && !doc_.lines.empty() && !saved_cells_.empty();
}

const TileRow* OpenedMission::RowBeforeEdits(int row) const {
  const auto it = rows_before_edits_.find(row);
  return it == rows_before_edits_.end() ? nullptr : &it->second;
}

void OpenedMission::NoteEdit(int row) {
  if (edited_rows_.insert(row).second) rows_before_edits_.try_emplace(row, table_.Row(row));
}

void OpenedMission::NoteCellChange(int row, int column, const std::string& before,
                                   const std::string& after) {
  const auto key = std::make_pair(row, column);
  const auto saved = saved_cells_.find(key);
  if (saved == saved_cells_.end()) {
    if (before != after) saved_cells_.emplace(key, before);
  } else if (saved->second == after) {
    saved_cells_.erase(saved);
  }
}

void OpenedMission::SetModifiedState(bool was_modified) {
  if (IsModified() != was_modified) emit ModifiedChanged(IsModified());
}

void OpenedMission::ForgetEdits() {
  const bool was_modified = IsModified();
  edited_rows_.clear();
  rows_before_edits_.clear();
  saved_cells_.clear();
  SetModifiedState(was_modified);
}

std::string_view OpenedMission::HeldLine(size_t line) const {
  if (!written_->empty()) {
    const auto saved = written_->find(static_cast<int32_t>(line));
    if (saved != written_->end()) return saved->second;
  }
  return doc_.lines[line];
}

int OpenedMission::RowWithLineBreak() const { return vesk::RowWithLineBreak(table_, edited_rows_); }

LineReplacements OpenedMission::ReplacementsToSave() const {
  // Each edited row's TILE statement gets the edited cells in place of those fields, everything
  // else of it stays; a row edited back to what it was keeps its line. Rows beyond the mission's
  // tiles have no statement to rewrite.
  LineReplacements replacements;
  for (const int row : edited_rows_) {
    const size_t tile = static_cast<size_t>(row - 1);
    const TileRow* before = RowBeforeEdits(row);
    if (tile >= doc_.tiles.size() || before == nullptr) continue;
    const TileRow after = table_.Row(row);
    if (*before == after) continue;
    const int32_t line = doc_.tiles[tile].line;
    // A statement without the commas or quotes of an edited field is written whole.
    replacements[line] = TileStatementEdit(HeldLine(static_cast<size_t>(line)), *before, after)
                             .value_or(LineEdit(TileExportLine(after)));
  }
  return replacements;
}

bool OpenedMission::Save() {
  // The file holds what earlier saves wrote; the mission lines still hold what was opened. Both
  // are read where they stand, without a copy of the mission.
  const LineReplacements replacements = ReplacementsToSave();
  const auto held = [this](size_t line) { return HeldLine(line); };
  if (!vesk::SaveMission(doc_.path, doc_.lines.size(), held, replacements)) return false;
  Written(replacements);
  return true;
}

void OpenedMission::Overwrite() {
  const LineReplacements replacements = ReplacementsToSave();
  const auto held = [this](size_t line) { return HeldLine(line); };
  OverwriteMission(doc_.path, doc_.lines.size(), held, replacements);
  Written(replacements);
}

void OpenedMission::Written(const LineReplacements& replacements) {
  auto written = std::make_shared<WrittenLines>(*written_);
  for (const auto& [line, edit] : replacements) {
    (*written)[line] = Trim(edit.AppliedTo(HeldLine(static_cast<size_t>(line))));
  }
  written_ = std::move(written);
  ForgetEdits();
  emit Saved();
}

}  // namespace vesk
