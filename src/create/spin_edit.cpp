#include "create/spin_edit.h"

#include <QLineEdit>
#include <limits>

#include "mission/mission_text.h"

namespace vesk {

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
  setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  setKeyboardTracking(true);
  setAccelerated(true);
  connect(this, &QSpinBox::textChanged, this, [this] { emit Changed(TextValue()); });
}

int SpinEdit::TextValue() const {
  int32_t value = 0;
  return TryStrToInt(lineEdit()->text().trimmed().toStdString(), value) ? value : 0;
}

}  // namespace vesk
