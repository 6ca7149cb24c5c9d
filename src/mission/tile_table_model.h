#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <map>
#include <set>
#include <utility>

#include "mission/tile_table.h"

namespace vesk {

// Shows the tile table's cells (decoded from code page 1251) in a table view; data rows only, the
// header row is the view's header. Edits are encoded back to code page 1251; a character the code
// page lacks is refused and reported through EncodingRefused.
class TileTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TileTableModel(TileTable* table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QString Header(int column) const { return header_.value(column); }
  void SetEditable(bool editable) { editable_ = editable; }
  bool Editable() const { return editable_; }

  // Puts a cell's bytes back (undo and redo of an edit); the row counts as edited.
  void RestoreCell(int row, int column, const std::string& bytes);

  // The rows (from 1) whose cells the user has edited since the mission was opened or last saved.
  const std::set<int>& EditedRows() const { return edited_rows_; }
  // An edited row's cells as they stood before its first edit since the open or the last save.
  const TileRow* RowBeforeEdits(int row) const {
    const auto it = rows_before_edits_.find(row);
    return it == rows_before_edits_.end() ? nullptr : &it->second;
  }
  // The table now matches the mission file: after a save.
  void ForgetEdits();

  // Whether the user's edits made the table differ from the mission file as last opened or saved.
  // A cell edited back to its saved text, by hand or by undo, no longer counts.
  bool IsModified() const { return !saved_cells_.empty(); }

  // Call around any change made to the table directly. The table is then taken as the file's
  // (a fill from the mission), so nothing counts as modified.
  void BeginChange() { beginResetModel(); }
  void EndChange();
  // Tells the view that cells changed in place (rows unchanged).
  void CellsChanged(int first_row, int last_row, int column);

 signals:
  void EncodingRefused(const QString& text);
  // The user changed a cell (row from 1): its bytes before and after.
  void CellEdited(int row, int column, const std::string& before, const std::string& after);
  // IsModified() changed.
  void ModifiedChanged(bool modified);

 private:
  // Keeps a changed cell's saved text, or forgets it when the cell holds that text again.
  void NoteCellChange(int row, int column, const std::string& before, const std::string& after);
  void ClearModified();

  TileTable* table_;
  QStringList header_;
  bool editable_ = false;
  // Keeps a row's cells before its first edit.
  void NoteEdit(int row);

  std::set<int> edited_rows_;
  std::map<int, TileRow> rows_before_edits_;
  // The saved text of every cell (row, column) that differs from it now.
  std::map<std::pair<int, int>, std::string> saved_cells_;
};

}  // namespace vesk
