/*
 * Opens the spin box to the whole int range and forwards its value changes through Changed.
 */
#include "create/spin_edit.h"

#include <limits>

namespace vesk {

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
  setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  setKeyboardTracking(true);
  setAccelerated(true);
  connect(this, &QSpinBox::valueChanged, this, &SpinEdit::Changed);
}

void SpinEdit::fixup(QString& input) const {
  bool number = false;
  // A number too large for an int fails here too and becomes 0.
  input.trimmed().toInt(&number);
  if (!number) input = QStringLiteral("0");
}

}  // namespace vesk
