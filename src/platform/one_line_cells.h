#pragma once

// Table cells that stay on one line: what is typed or pasted into a cell's editor loses its line
// breaks (CR and LF) and the end-of-file character (26) as it comes in, so that a cell's text can
// always stand inside one line of a text file.

#include <QString>
#include <QStyledItemDelegate>

namespace vesk {

// `text` without CR, LF and character 26.
QString WithoutLineBreakCharacters(QString text);

// Gives every text cell's editor a validator that drops those characters.
class OneLineCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
};

}  // namespace vesk
