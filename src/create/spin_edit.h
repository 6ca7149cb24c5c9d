#pragma once

#include <QSpinBox>

namespace vesk {

// A number field whose value is its text read as a whole number, 0 when the text is none (empty,
// a lone sign): it reports every change of its text with that value, as the user types.
class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  explicit SpinEdit(QWidget* parent = nullptr);

  // The text's value, 0 when it is no whole number.
  int TextValue() const;

 signals:
  void Changed(int value);
};

}  // namespace vesk
