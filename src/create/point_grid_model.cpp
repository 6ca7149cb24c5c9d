/*
 * Keeps the grid's cells as ready-made text and announces changes to the attached views.
 * SetRowCount and SetAllRows announce their own changes, but SetRow is silent, so a caller writes
 * its rows first and then calls RowsWritten once for the range.
 */
#include "create/point_grid_model.h"

namespace vesk {

void PointGridModel::SetRowCount(int rows) {
  const int old_rows = rowCount();
  if (rows == old_rows) return;
  if (rows > old_rows) {
    // Qt takes the first and last row inclusively and wants the call before the data changes:
    // growing from 4 to 6 rows announces 4 to 5.
    beginInsertRows(QModelIndex(), old_rows, rows - 1);
    rows_.resize(static_cast<size_t>(rows));
    endInsertRows();
  } else {
    beginRemoveRows(QModelIndex(), rows, old_rows - 1);
    rows_.resize(static_cast<size_t>(rows));
    endRemoveRows();
  }
}

void PointGridModel::SetRow(int row, int x, int y) {
  if (row < 0 || row >= rowCount()) return;
  rows_[static_cast<size_t>(row)] = {QString::number(x), QString::number(y)};
}

void PointGridModel::RowsWritten(int first, int last) {
  // An empty range means that nothing was read, so no signal goes out.
  if (first > last) return;
  emit dataChanged(index(first, 0), index(last, 1), {Qt::DisplayRole});
}

void PointGridModel::SetAllRows(Rows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

QString PointGridModel::Cell(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column > 1) return {};
  const auto& cells = rows_[static_cast<size_t>(row)];
  return column == 0 ? cells.first : cells.second;
}

int PointGridModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children in a table, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PointGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant PointGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return Cell(index.row(), index.column());
}

}  // namespace vesk
