#pragma once

// A window's first size and place on the screen it opens on.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QByteArray;
class QWidget;

namespace vesk {

// What a window manager adds around a window before it is shown and its real frame is known: a
// title bar and thin borders, on the generous side.
inline constexpr QMargins kFrameAllowance(4, 34, 4, 4);

struct WindowFit {
  QSize size;  // the window's inner size
  // Where its frame's top-left corner goes, when the window was made smaller: centred across the
  // area, at its top. Empty when the designed size fits and the window manager places it.
  std::optional<QPoint> frame_position;
};

// The designed size where the available area holds it with the frame; otherwise the area less
// the frame in the direction that does not fit, never below `minimum` (a screen smaller than the
// minimum shows the rest of the window off the screen's edge).
WindowFit FitWindow(QSize designed, QSize minimum, QMargins frame, QRect available);

// Fits a window not yet shown to `available` (by default its screen's available area), from its
// present size as the designed one and its minimum size.
void FitToScreen(QWidget* window, std::optional<QRect> available = std::nullopt);

// Gives a window not yet shown the place and size it was left with (`geometry`, from
// QWidget::saveGeometry), fitted to `available` (by default its screen's available area): made
// smaller where the area no longer holds it, never below its minimum, and moved wholly into the
// area. False, and the window unchanged, when `geometry` holds no place.
bool RestoreWindowPlace(QWidget* window, const QByteArray& geometry,
                        std::optional<QRect> available = std::nullopt);

}  // namespace vesk
