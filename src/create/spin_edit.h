#pragma once

#include <QSpinBox>

namespace vesk {

// A whole-number field without bounds of its own (a caller may set some). A text left behind that
// is no number (an empty field, a lone sign) is read as 0 when editing ends. Every change of the
// value, typed or set by the program, is reported as the user types.
class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  explicit SpinEdit(QWidget* parent = nullptr);

 signals:
  void Changed(int value);

 protected:
  void fixup(QString& input) const override;
};

}  // namespace vesk
