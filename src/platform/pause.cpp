/*
 * Pausing goes through one replaceable function kept in a static; while that is empty, the calling
 * thread sleeps for the given milliseconds.
 */
#include "platform/pause.h"

#include <QThread>

namespace vesk {
namespace {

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

}  // namespace vesk
