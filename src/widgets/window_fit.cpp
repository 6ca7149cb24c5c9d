#include "widgets/window_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vesk {

WindowFit FitWindow(QSize designed, QSize minimum, QMargins frame, QRect available) {
  const int room_width = available.width() - frame.left() - frame.right();
  const int room_height = available.height() - frame.top() - frame.bottom();
  WindowFit fit;
  fit.size = designed;
  if (designed.width() <= room_width && designed.height() <= room_height) return fit;
  fit.size = QSize(std::max(minimum.width(), std::min(designed.width(), room_width)),
                   std::max(minimum.height(), std::min(designed.height(), room_height)));
  const int frame_width = fit.size.width() + frame.left() + frame.right();
  fit.frame_position = QPoint(available.left() + std::max(0, (available.width() - frame_width) / 2),
                              available.top());
  return fit;
}

void FitToScreen(QWidget* window, std::optional<QRect> available) {
  if (!available) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    available = screen->availableGeometry();
  }
  const WindowFit fit =
      FitWindow(window->size(), window->minimumSize(), kFrameAllowance, *available);
  window->resize(fit.size);
  if (fit.frame_position) window->move(*fit.frame_position);
}

}  // namespace vesk
