#pragma once

#include <QString>
#include <QWidget>

namespace vesk {

// Sets a window's title with Qt's modified marker in front: while the window is marked modified
// (setWindowModified) the title shows "*" before `text`.
inline void SetTitleWithModifiedMarker(QWidget* window, const QString& text) {
  window->setWindowTitle(QStringLiteral("[*]") + text);
}

}  // namespace vesk
