#include "widgets/window_fit.h"

#include <QDataStream>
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

namespace {

// Where the window's frame stood when `geometry` was saved: the first rectangle saveGeometry
// writes, after its magic number and version.
std::optional<QPoint> SavedFramePosition(const QByteArray& geometry) {
  QDataStream stream(geometry);
  stream.setVersion(QDataStream::Qt_4_0);
  quint32 magic = 0;
  quint16 major = 0;
  quint16 minor = 0;
  QRect frame;
  stream >> magic >> major >> minor >> frame;
  if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1) return std::nullopt;
  return frame.topLeft();
}

}  // namespace

bool RestoreWindowPlace(QWidget* window, const QByteArray& geometry,
                        std::optional<QRect> available) {
  if (geometry.isEmpty() || !window->restoreGeometry(geometry)) return false;
  // A window not shown yet has no frame, which restoreGeometry would count once more: the frame
  // goes back where it was.
  if (const std::optional<QPoint> frame = SavedFramePosition(geometry)) window->move(*frame);
  if (!available) {
    const QScreen* screen = window->screen();
    if (!screen) return true;
    available = screen->availableGeometry();
  }
  const QMargins frame = kFrameAllowance;
  const QSize size = FitWindow(window->size(), window->minimumSize(), frame, *available).size;
  // pos() and move() place the frame's top-left corner: the whole frame goes into the area where
  // it can.
  const QRect framed(window->pos(), size.grownBy(frame));
  const int x =
      std::max(available->left(), std::min(framed.left(), available->right() + 1 - framed.width()));
  const int y =
      std::max(available->top(), std::min(framed.top(), available->bottom() + 1 - framed.height()));
  window->resize(size);
  window->move(x, y);
  return true;
}

}  // namespace vesk
