/*
 * Strips line-breaking characters from what enters a table cell's editor, through a validator that
 * rewrites the input and then accepts it.
 */
#include "widgets/one_line_cells.h"

#include <QLineEdit>

namespace vesk {

QValidator::State LineBreakDropper::validate(QString& input, int& position) const {
  // Measured before `input` is overwritten: for "ab\ncd" with position 3, the stripped left part
  // "ab" gives 2.
  position = static_cast<int>(strip_(input.left(position)).size());
  input = strip_(input);
  return Acceptable;
}

QString WithoutLineBreakCharacters(QString text) {
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  text.remove(QChar(26));
  return text;
}

QWidget* OneLineCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    line->setValidator(new LineBreakDropper(&WithoutLineBreakCharacters, line));
  return editor;
}

}  // namespace vesk
