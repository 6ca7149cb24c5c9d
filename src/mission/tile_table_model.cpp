/*
 * Numbers rows from the first data row, so view row r is table row r + 1. The mission's paired
 * notices become the begin and end calls Qt needs, and must arrive in that order around the actual
 * change. Edits go the other way: setData hands encoded bytes to EditCell, while views are told of
 * changed cells by ShowCells, which runs on CellsChanged. Column titles live apart in header_ and
 * are set through setHeaderData.
 */
#include "mission/tile_table_model.h"

#include "platform/code_page.h"

namespace vesk {

TileTableModel::TileTableModel(OpenedMission* mission, QObject* parent)
    : QAbstractTableModel(parent), mission_(mission) {
  // setHeaderData accepts only sections that header_ already holds, so every column needs an entry
  // here, even an empty one.
  for (int i = 0; i < kTileColumnCount; ++i) header_ << QString();
  connect(mission_, &OpenedMission::TableResetStarting, this, [this] { beginResetModel(); });
  connect(mission_, &OpenedMission::TableReset, this, [this] { endResetModel(); });
  connect(mission_, &OpenedMission::CellsChanged, this, &TileTableModel::ShowCells);
  // Qt wants an inclusive last row: first 4 and count 3 announce rows 4 to 6. The numbers are used
  // unshifted, so they count data rows, not table rows.
  connect(mission_, &OpenedMission::TilesAboutToBeInserted, this,
          [this](int32_t first, int32_t count) { beginInsertRows({}, first, first + count - 1); });
  connect(mission_, &OpenedMission::TilesInserted, this, [this] { endInsertRows(); });
  connect(mission_, &OpenedMission::TilesAboutToBeRemoved, this,
          [this](int32_t first, int32_t count) { beginRemoveRows({}, first, first + count - 1); });
  connect(mission_, &OpenedMission::TilesRemoved, this, [this] { endRemoveRows(); });
  // Qt reads `to` as the row to land before, numbered as before the move: putting rows 2 and 3
  // just below row 5 takes 6.
  connect(mission_, &OpenedMission::TilesAboutToBeMoved, this,
          [this](int32_t first, int32_t count, int32_t to) {
            beginMoveRows({}, first, first + count - 1, {}, to);
          });
  connect(mission_, &OpenedMission::TilesMoved, this, [this] { endMoveRows(); });
}

int TileTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : mission_->Table().RowCount() - 1;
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
    // The one extra byte tells a cell of exactly 500 bytes, shown whole, from a longer one, cut to
    // 500 and given an ellipsis. Each character is one byte in this code page, so the cut cannot
    // split one.
    std::string start =
        mission_->Table().CellStart(index.row() + 1, index.column(), kShownBytes + 1);
    if (start.size() <= kShownBytes) return DecodeCp1251(start);
    start.resize(kShownBytes);
    return DecodeCp1251(start) + QChar(0x2026);
  }
  return DecodeCp1251(mission_->Table().Cell(index.row() + 1, index.column()));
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
  // No dataChanged is emitted here; that is left to ShowCells.
  mission_->EditCell(index.row() + 1, index.column(), std::move(*bytes));
  return true;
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

void TileTableModel::ShowCells(TileCells cells) {
  // Both ends are inclusive, so first > last means no rows.
  if (cells.first > cells.last) return;
  // One notice for each run of neighbouring columns.
  for (int column = 0; column < kTileColumnCount;) {
    if (!cells.Has(column)) {
      ++column;
      continue;
    }
    // dataChanged describes one rectangle, so a gap ends the run: columns 1, 2, 3 and 7 give two
    // signals, 1 to 3 and 7 to 7.
    int last = column;
    while (last + 1 < kTileColumnCount && cells.Has(last + 1)) ++last;
    emit dataChanged(index(cells.first, column), index(cells.last, last),
                     {Qt::DisplayRole, Qt::EditRole});
    column = last + 1;
  }
}

}  // namespace vesk
