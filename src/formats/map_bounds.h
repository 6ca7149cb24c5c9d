#pragma once

// Map rectangles in 64-bit coordinates. A tile's X, Y, Width and Height are any 32-bit values, so
// its rectangle reaches up to 2^32 pixels past the origin, and the rectangle around several tiles
// may be wider than a QRect (whose width is an int) can hold. Sums and extents are taken here;
// a QRect is made only of a part that fits one. QRect's own contains, intersects, | and &
// compute left - 1, which overflows for a rectangle at X = INT_MIN: MapBounds does them too.

#include <QRect>
#include <QRectF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace vesk {

// The map pixels that can be shown are those with 32-bit coordinates: [kShownBegin, kShownEnd).
inline constexpr int64_t kShownBegin = INT_MIN;
inline constexpr int64_t kShownEnd = int64_t{INT_MAX} + 1;

// The columns [left, right) of the rows [top, bottom); empty when either is.
struct MapBounds {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;

  static MapBounds Of(const QRect& rect) {
    if (rect.isEmpty()) return {};
    return {rect.left(), rect.top(), int64_t{rect.right()} + 1, int64_t{rect.bottom()} + 1};
  }
  // The whole map pixels that a rectangle of scene coordinates touches, within the shown range.
  static MapBounds Covering(const QRectF& rect) {
    const auto clamp = [](double v) {
      return static_cast<int64_t>(std::clamp(v, double{kShownBegin}, double{kShownEnd}));
    };
    if (!(rect.width() > 0) || !(rect.height() > 0)) return {};
    return {clamp(std::floor(rect.left())), clamp(std::floor(rect.top())),
            clamp(std::ceil(rect.right())), clamp(std::ceil(rect.bottom()))};
  }

  bool IsEmpty() const { return left >= right || top >= bottom; }
  int64_t Width() const { return IsEmpty() ? 0 : right - left; }
  int64_t Height() const { return IsEmpty() ? 0 : bottom - top; }
  bool Intersects(const MapBounds& other) const {
    return !IsEmpty() && !other.IsEmpty() && left < other.right && other.left < right &&
           top < other.bottom && other.top < bottom;
  }
  bool Contains(int64_t x, int64_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  // The smallest rectangle around both; an empty one adds nothing.
  MapBounds United(const MapBounds& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  MapBounds Intersected(const MapBounds& other) const {
    const MapBounds part{std::max(left, other.left), std::max(top, other.top),
                         std::min(right, other.right), std::min(bottom, other.bottom)};
    return part.IsEmpty() ? MapBounds{} : part;
  }
  // The part within the shown range.
  MapBounds Shown() const { return Intersected({kShownBegin, kShownBegin, kShownEnd, kShownEnd}); }
  // Whether the shown part fits a QRect whole (its width and height within an int).
  bool FitsRect() const {
    const MapBounds shown = Shown();
    return shown.Width() <= INT_MAX && shown.Height() <= INT_MAX;
  }
  // The shown part as a QRect, cut at the right and bottom where it is wider or higher than a
  // QRect holds (see ForEachRect for the whole of it).
  QRect ToRect() const {
    const MapBounds shown = Shown();
    if (shown.IsEmpty()) return {};
    // From its corners: QRect(x, y, w, h) sums x + w in an int.
    return QRect(QPoint(static_cast<int>(shown.left), static_cast<int>(shown.top)),
                 QPoint(static_cast<int>(std::min(shown.right, shown.left + INT_MAX) - 1),
                        static_cast<int>(std::min(shown.bottom, shown.top + INT_MAX) - 1)));
  }
  // The shown part in QRects that fit: one, or a few side by side when it is larger.
  template <typename Visit>
  void ForEachRect(const Visit& visit) const {
    const MapBounds shown = Shown();
    for (int64_t y = shown.top; y < shown.bottom; y += INT_MAX) {
      for (int64_t x = shown.left; x < shown.right; x += INT_MAX) {
        visit(
            MapBounds{x, y, std::min(shown.right, x + INT_MAX), std::min(shown.bottom, y + INT_MAX)}
                .ToRect());
      }
    }
  }
  QRectF ToRectF() const {
    return QRectF(static_cast<double>(left), static_cast<double>(top), static_cast<double>(Width()),
                  static_cast<double>(Height()));
  }

  friend bool operator==(const MapBounds& a, const MapBounds& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

}  // namespace vesk
