/*
 * Paints one package's row and answers its size, taking what it shows from the index's roles at
 * each call and keeping nothing about a package itself. The style draws the row's background
 * first, then the picture or a placeholder goes into the box at the left, and the name, the detail
 * text and the subfolder go to its right. The package's state decides the placeholder, the wording
 * of the detail and its colour.
 */
#include "library/package_item_delegate.h"

#include <QApplication>
#include <QPainter>

#include "library/package_list_model.h"

namespace vesk {
namespace {

constexpr int kMargin = 4;
constexpr int kGap = 8;

void PaintPlaceholder(QPainter* painter, const QRect& box, bool failed) {
  painter->save();
  if (failed) {
    painter->fillRect(box, QColor(255, 255, 225));
    painter->setPen(QPen(QColor(200, 0, 0), 2, Qt::DashLine));
    painter->drawRect(box.adjusted(1, 1, -1, -1));
    painter->drawLine(box.topLeft() + QPoint(8, 8), box.bottomRight() - QPoint(8, 8));
    painter->drawLine(box.topRight() + QPoint(-8, 8), box.bottomLeft() + QPoint(8, -8));
  } else {
    painter->fillRect(box, QColor(232, 232, 232));
    painter->setPen(QColor(190, 190, 190));
    // A one pixel outline covers one pixel more than the rectangle's width and height, so a box of
    // 96 is outlined as 95 to stay inside it.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

}  // namespace

PackageItemDelegate::PackageItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString PackageItemDelegate::DetailText(const QModelIndex& index) const {
  switch (index.data(PackageListModel::kStateRole).toInt()) {
    case PackageListModel::kReady: {
      const QSize size = index.data(PackageListModel::kPictureSizeRole).toSize();
      // Each arg() fills the lowest numbered marker left, so the summary text has to number them
      // as width, height, figures, tiles.
      return texts_.summary.arg(size.width())
          .arg(size.height())
          .arg(index.data(PackageListModel::kFigureCountRole).toInt())
          .arg(index.data(PackageListModel::kTileCountRole).toInt());
    }
    case PackageListModel::kFailed:
      return index.data(PackageListModel::kFailureRole).toString();
    // Pending packages only: one that is read again keeps its former state until the new result
    // arrives.
    default:
      return texts_.reading;
  }
}

void PackageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  // initStyleOption has just put the name and the thumbnail into the item. They are taken out
  // after it, so that the style draws the background and selection without a second copy of
  // either.
  item.text.clear();
  item.icon = QIcon();
  item.features &= ~QStyleOptionViewItem::HasDecoration;
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  const QRect box(option.rect.left() + kMargin, option.rect.top() + kMargin, kBoxSide, kBoxSide);
  const int state = index.data(PackageListModel::kStateRole).toInt();
  const QImage thumbnail = index.data(PackageListModel::kThumbnailRole).value<QImage>();
  if (!thumbnail.isNull()) {
    // A changed package shows its former picture until the new one is read.
    QSize shown = thumbnail.size();
    // Larger pictures shrink with their proportions kept, smaller ones keep their size. A picture
    // of 200 x 100 becomes 96 x 48, and the centring below puts it 24 pixels down in the box.
    if (shown.width() > box.width() || shown.height() > box.height()) {
      shown = shown.scaled(box.size(), Qt::KeepAspectRatio);
    }
    const QRect target(box.left() + (box.width() - shown.width()) / 2,
                       box.top() + (box.height() - shown.height()) / 2, shown.width(),
                       shown.height());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, thumbnail);
    painter->restore();
  } else {
    PaintPlaceholder(painter, box, state == PackageListModel::kFailed);
  }

  const QRect text_area =
      option.rect.adjusted(kMargin + kBoxSide + kGap, kMargin, -kMargin, -kMargin);
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorRole text_role = selected ? QPalette::HighlightedText : QPalette::Text;
  painter->save();
  QFont name_font = option.font;
  name_font.setBold(true);
  const QFontMetrics name_metrics(name_font);
  const QFontMetrics metrics(option.font);
  painter->setFont(name_font);
  painter->setPen(option.palette.color(text_role));
  int y = text_area.top();
  painter->drawText(QRect(text_area.left(), y, text_area.width(), name_metrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    name_metrics.elidedText(index.data(PackageListModel::kNameRole).toString(),
                                            Qt::ElideRight, text_area.width()));
  y += name_metrics.height() + 2;
  painter->setFont(option.font);
  // On a selected row the reason keeps the highlight's text colour.
  if (state == PackageListModel::kFailed && !selected) painter->setPen(QColor(170, 0, 0));
  // A failure's reason may be long: as many lines as the box has room for.
  const QRect detail(text_area.left(), y, text_area.width(), text_area.bottom() - y);
  painter->drawText(detail, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, DetailText(index));
  const QString subfolder = index.data(PackageListModel::kRelativeFolderRole).toString();
  if (!subfolder.isEmpty()) {
    painter->setPen(
        option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(QRect(text_area.left(), text_area.bottom() - metrics.height(),
                            text_area.width(), metrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(subfolder, Qt::ElideMiddle, text_area.width()));
  }
  painter->restore();
}

QSize PackageItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // The width is the box, its margins, the gap and 120 pixels for text: 96 + 8 + 8 + 120 = 232.
  // The height follows the box or four lines of text, whichever is more: a font 16 high gives 96 +
  // 8 = 104, one 30 high gives 120 + 8 = 128.
  return QSize(kBoxSide + 2 * kMargin + kGap + 120,
               std::max(kBoxSide, option.fontMetrics.height() * 4) + 2 * kMargin);
}

}  // namespace vesk
