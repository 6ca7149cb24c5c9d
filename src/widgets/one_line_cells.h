#pragma once

// Table cells that stay on one line: what is typed or pasted into a cell's editor loses its line
// breaks (CR and LF) and the end-of-file character (26) as it comes in, so that a cell's text can
// always stand inside one line of a text file.

#include <QString>
#include <QStyledItemDelegate>
#include <QValidator>

namespace vesk {

// `text` without CR, LF and character 26.
QString WithoutLineBreakCharacters(QString text);

// Keeps a one-line field on one line: what is typed or pasted loses what `strip` takes out, the
// cursor staying after the same characters.
class LineBreakDropper : public QValidator {
 public:
  LineBreakDropper(QString (*strip)(QString), QObject* parent)
      : QValidator(parent), strip_(strip) {}
  State validate(QString& input, int& position) const override;

 private:
  QString (*strip_)(QString);
};

// Gives every text cell's editor a validator that drops those characters.
class OneLineCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
};

}  // namespace vesk
