#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace vesk {

// The point grid: two text columns (a corner point's horizontal and vertical offset), one row
// per corner point. It only displays what the read-back writes; its cells outlive a change of
// figure.
class PointGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Sets the number of rows; new rows are empty, the others keep their cells.
  void SetRowCount(int rows);
  // Writes one row's two cells.
  void SetRow(int row, int x, int y);
  // Tells the view that rows first..last changed (one signal for a whole read-back).
  void RowsWritten(int first, int last);
  QString Cell(int row, int column) const;
  // Every row's two cells, and all of them put back at once (undo).
  using Rows = std::vector<std::pair<QString, QString>>;
  const Rows& AllRows() const { return rows_; }
  void SetAllRows(Rows rows);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  Rows rows_;
};

}  // namespace vesk
