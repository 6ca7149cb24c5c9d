#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "mission/opened_mission.h"

namespace vesk {

// Shows the tile table of the open mission (its cells decoded from code page 1251) in a table view;
// data rows only, the header row is the view's header. It observes the mission and keeps nothing
// of it. Edits are encoded back to code page 1251 and made through the mission's undo stack; a
// character the code page lacks is refused and reported through EncodingRefused.
class TileTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TileTableModel(OpenedMission* mission, QObject* parent = nullptr);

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

 signals:
  void EncodingRefused(const QString& text);

 private:
  void ShowCells(TileCells cells);

  OpenedMission* mission_;
  QStringList header_;
  bool editable_ = false;
};

}  // namespace vesk
