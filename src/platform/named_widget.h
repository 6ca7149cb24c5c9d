#pragma once

#include <QString>
#include <QWidget>

namespace vesk {

// A control made with its designed name as its object name, which the language tables, the
// settings and the tests find it by.
template <typename T>
T* Named(QWidget* parent, const char* name) {
  T* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace vesk
