#pragma once

#include <QString>
#include <QWidget>

namespace vesk {

// Sets a window's title with Qt's modified marker in front: while the window is marked modified
// (setWindowModified) the title shows "*" before `text`.
inline void SetTitleWithModifiedMarker(QWidget* window, const QString& text) {
  window->setWindowTitle(QStringLiteral("[*]") + text);
}

// A window's title: its name, and after it the pointer's readout when there is one
// ("Map compositing - X: 45; Y: 12").
inline QString TitleWithReadout(const QString& name, const QString& readout) {
  return readout.isEmpty() ? name : name + QStringLiteral(" - ") + readout;
}

}  // namespace vesk
