/*
 * Cleans a cell's text inside its editor: the base class makes the editor, and a validator hung on
 * it rewrites the input instead of refusing it.
 */
#include "platform/one_line_cells.h"

#include <QLineEdit>
#include <QValidator>

namespace vesk {
namespace {

class DropLineBreaks : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    // The cursor moves back by the characters dropped before it, counted while `input` is still
    // whole: in "a", LF, "b" a cursor at 2 goes to 1.
    position = static_cast<int>(WithoutLineBreakCharacters(input.left(position)).size());
    input = WithoutLineBreakCharacters(input);
    return Acceptable;
  }
};

}  // namespace

QString WithoutLineBreakCharacters(QString text) {
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  text.remove(QChar(26));
  return text;
}

QWidget* OneLineCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setValidator(new DropLineBreaks(line));
  return editor;
}

}  // namespace vesk
