/*
 * Holds the calling thread through one replaceable function and builds the blink on it.
 */
#include "platform/pause.h"

#include <QThread>

namespace vesk {
namespace {

constexpr int kBlinkMilliseconds = 250;

std::function<void(int)>& Handler() {
  static std::function<void(int)> handler;
  return handler;
}

}  // namespace

void PauseBlocking(int milliseconds) {
  if (Handler()) {
    Handler()(milliseconds);
    return;
  }
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void SetPauseHandler(std::function<void(int)> handler) { Handler() = std::move(handler); }

void Blink(const std::function<void(bool marked)>& set_marked,
           const std::function<void()>& repaint) {
  set_marked(true);
  // The mark has to be painted before the pause, since no paint event is handled while the thread
  // sleeps.
  repaint();
  PauseBlocking(kBlinkMilliseconds);
  set_marked(false);
  repaint();
}

}  // namespace vesk
