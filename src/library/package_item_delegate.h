#pragma once

// How a package stands in the Packages panel: its picture in a box at the left (a placeholder while
// it is read or when it cannot be), its name, its picture size and counts, and its subfolder.

#include <QStyledItemDelegate>

#include "shared/ui_texts.h"

namespace vesk {

class PackageItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The side of the picture box; pictures up to a thumbnail's size are scaled to fit it.
  static constexpr int kBoxSide = 96;

  explicit PackageItemDelegate(QObject* parent = nullptr);
  void SetTexts(const PackageLibraryTexts& texts) { texts_ = texts; }

  // The second line of a package's entry: its picture size and counts, "Reading..." or why it
  // cannot be shown.
  QString DetailText(const QModelIndex& index) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  PackageLibraryTexts texts_ = PackageLibraryTextsFor(Language::kEnglish);
};

}  // namespace vesk
