/*
 * Sits between the package list model and a view, dropping the rows whose name lacks the filter
 * text and sorting the rest; a change of filter or order makes the proxy work its rows out again.
 */
#include "library/package_filter_model.h"

#include "library/package_list_model.h"

namespace vesk {

PackageFilterModel::PackageFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(true);
  // Without a sort column the proxy would keep the source's order and not ask lessThan.
  sort(0);
}

void PackageFilterModel::SetNameFilter(const QString& part) {
  if (part == name_filter_) return;
  name_filter_ = part;
  invalidateFilter();
}

void PackageFilterModel::SetOrder(Order order) {
  if (order == order_) return;
  order_ = order;
  invalidate();
  sort(0);
}

bool PackageFilterModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  if (name_filter_.isEmpty()) return true;
  const QModelIndex index = sourceModel()->index(source_row, 0, source_parent);
  return index.data(PackageListModel::kNameRole)
      .toString()
      .contains(name_filter_, Qt::CaseInsensitive);
}

bool PackageFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const auto by_name = [&] {
    const int names = QString::localeAwareCompare(
        left.data(PackageListModel::kNameRole).toString().toCaseFolded(),
        right.data(PackageListModel::kNameRole).toString().toCaseFolded());
    if (names != 0) return names < 0;
    // Equal names, as in two subfolders, fall back to the path, so their order stays fixed.
    return left.data(PackageListModel::kTextPathRole).toString() <
           right.data(PackageListModel::kTextPathRole).toString();
  };
  if (order_ == Order::kByDate) {
    const qint64 a = left.data(PackageListModel::kModifiedRole).toLongLong();
    const qint64 b = right.data(PackageListModel::kModifiedRole).toLongLong();
    // The later date counts as the lesser: of 200 and 100, the row with 200 stands first.
    if (a != b) return a > b;
  }
  return by_name();
}

}  // namespace vesk
