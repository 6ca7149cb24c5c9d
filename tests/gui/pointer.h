#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace vesk::test {

// Sends pointer events to a view's viewport as a mouse would: the left button is pressed and
// released, and a move while it is held carries it.
class Pointer {
 public:
  void Send(QWidget* viewport, QEvent::Type type, QPointF local) {
    const bool held = type == QEvent::MouseMove && pressed_;
    QMouseEvent event(type, local, viewport->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      (type == QEvent::MouseButtonPress || held) ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
    if (type == QEvent::MouseButtonPress) pressed_ = true;
    if (type == QEvent::MouseButtonRelease) pressed_ = false;
  }

 private:
  bool pressed_ = false;
};

// Turns a mouse wheel by whole notches (up: positive) with Ctrl held over a viewport point.
inline void CtrlWheel(QWidget* viewport, QPoint at, int notches) {
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

}  // namespace vesk::test
