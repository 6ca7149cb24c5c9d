#include "mission/tile_table_model.h"

#include "platform/code_page.h"

namespace vesk {

TileTableModel::TileTableModel(TileTable* table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
  for (int i = 0; i < kTileColumnCount; ++i) header_ << QString();
}

int TileTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_->RowCount() - 1;
}

int TileTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kTileColumnCount;
}

QVariant TileTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  if (role == Qt::DisplayRole) {
    // A cell is shown by its start: a file field may be megabytes long (lines have any length),
    // and the grid lays out every text it shows on each paint. Editing gets the whole cell.
    constexpr size_t kShownBytes = 500;
    std::string start = table_->CellStart(index.row() + 1, index.column(), kShownBytes + 1);
    if (start.size() <= kShownBytes) return DecodeCp1251(start);
    start.resize(kShownBytes);
    return DecodeCp1251(start) + QChar(0x2026);
  }
  return DecodeCp1251(table_->Cell(index.row() + 1, index.column()));
}

bool TileTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !editable_) return false;
  const QString text = value.toString();
  std::optional<std::string> bytes = EncodeCp1251(text);
  if (!bytes) {
    emit EncodingRefused(text);
    return false;
  }
  // A cell stays on one line of the mission, whichever way its text came.
  std::erase_if(*bytes,
                [](char c) { return kLineBreakingBytes.find(c) != std::string_view::npos; });
  const int row = index.row() + 1;
  std::string before = table_->Row(row)[index.column()];
  if (before == *bytes) return true;
  NoteEdit(row);
  table_->SetCell(row, index.column(), *bytes);
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  NoteCellChange(row, index.column(), before, *bytes);
  emit CellEdited(row, index.column(), before, *bytes);
  return true;
}

void TileTableModel::NoteEdit(int row) {
  if (edited_rows_.insert(row).second) rows_before_edits_.try_emplace(row, table_->Row(row));
}

void TileTableModel::RestoreCell(int row, int column, const std::string& bytes) {
  NoteEdit(row);
  const std::string before = table_->Cell(row, column);
  table_->SetCell(row, column, bytes);
  const QModelIndex cell = index(row - 1, column);
  emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
  NoteCellChange(row, column, before, bytes);
}

void TileTableModel::NoteCellChange(int row, int column, const std::string& before,
                                    const std::string& after) {
  const bool was_modified = IsModified();
  const auto key = std::make_pair(row, column);
  const auto saved = saved_cells_.find(key);
  if (saved == saved_cells_.end()) {
    if (before != after) saved_cells_.emplace(key, before);
  } else if (saved->second == after) {
    saved_cells_.erase(saved);
  }
  if (IsModified() != was_modified) emit ModifiedChanged(IsModified());
}

void TileTableModel::ClearModified() {
  if (saved_cells_.empty()) return;
  saved_cells_.clear();
  emit ModifiedChanged(false);
}

void TileTableModel::ForgetEdits() {
  edited_rows_.clear();
  rows_before_edits_.clear();
  ClearModified();
}

void TileTableModel::EndChange() {
  endResetModel();
  ClearModified();
}

QVariant TileTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return header_.value(section);
  return {};
}

Qt::ItemFlags TileTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(index);
  if (editable_) result |= Qt::ItemIsEditable;
  return result;
}

bool TileTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role) {
  if (orientation != Qt::Horizontal || section < 0 || section >= header_.size() ||
      (role != Qt::EditRole && role != Qt::DisplayRole)) {
    return false;
  }
  header_[section] = value.toString();
  emit headerDataChanged(Qt::Horizontal, section, section);
  return true;
}

void TileTableModel::CellsChanged(int first_row, int last_row, int column) {
  if (first_row > last_row) return;
  emit dataChanged(index(first_row - 1, column), index(last_row - 1, column));
}

}  // namespace vesk
