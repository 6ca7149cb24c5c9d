#pragma once

// The package library's list as the panel shows it: filtered by a part of the name, in any letter
// case, and ordered by name or by date.

#include <QSortFilterProxyModel>

namespace vesk {

class PackageFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  enum class Order { kByName = 0, kByDate = 1 };  // by date: the newest first

  explicit PackageFilterModel(QObject* parent = nullptr);

  // Shows only the packages whose name holds `part` (any letter case); empty shows all.
  void SetNameFilter(const QString& part);
  const QString& NameFilter() const { return name_filter_; }
  void SetOrder(Order order);
  Order CurrentOrder() const { return order_; }

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  QString name_filter_;
  Order order_ = Order::kByName;
};

}  // namespace vesk
