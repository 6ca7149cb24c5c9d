#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <type_traits>

namespace vesk {

// A label shows its text as written, never as rich text: labels may show names from files.
inline void MakePlainLabel(QLabel* label) { label->setTextFormat(Qt::PlainText); }

// A control made with its designed name as its object name, which the language tables, the
// settings and the tests find it by.
template <typename T>
T* Named(QWidget* parent, const char* name) {
  T* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  if constexpr (std::is_base_of_v<QLabel, T>) MakePlainLabel(widget);
  return widget;
}

}  // namespace vesk
