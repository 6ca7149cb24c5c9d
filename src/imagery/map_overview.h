#pragma once

// A downscaled picture of a whole map, drawn from its tile stack by the same drawing as the map
// view and the snapshot, for painting the map zoomed out so far that drawing tile by tile would
// take too long. It is drawn when first asked for, not before; a change to the map marks the part
// it touches, which is drawn again on the next ask.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

#include "imagery/tile_stack.h"

namespace vesk {

class MapOverview {
 public:
  // The longest side of the picture, in pixels: 16 MB at most.
  static constexpr int kMaxSide = 2048;

  // Draws `stack` (made for a 32-bit format), which outlives the overview, on up to `threads`
  // threads (0: one per processor core the process may run on).
  explicit MapOverview(const TileStack& stack, int max_side = kMaxSide, int threads = 0);

  // The scale a picture of a map area of `size` is drawn at: the largest that keeps both sides
  // within `max_side`, never above 1.
  static double ScaleFor(int64_t width, int64_t height, int max_side = kMaxSide);
  static double ScaleFor(QSize size, int max_side = kMaxSide) {
    return ScaleFor(size.width(), size.height(), max_side);
  }

  // The map changed in `rect` (map coordinates): that part is drawn again on the next ask. Cheap,
  // draws nothing; past a few dozen changes the picture is dropped and made anew on the next ask.
  void Invalidate(const QRect& rect);
  void Invalidate(const MapBounds& rect);
  // Drops the picture and its memory; the next ask draws it anew.
  void Clear();

  // The picture of the map `area`, up to date: the stack drawn into a ScaledTarget whose top-left
  // corner lies at area.topLeft(), see-through where no tile picture draws. Its scale is
  // ScaleFor(area) halved as often as still gives at least `needed_scale` (a view zoomed far out
  // needs fewer pixels, which are drawn sooner); a picture made before at a larger scale is kept.
  // Drawn anew when the area differs from the last ask or a larger scale is needed. The area may be
  // as large as the whole 32-bit range.
  const QImage& PictureOf(const MapBounds& area, double needed_scale = 1);
  const QImage& PictureOf(const QRect& area, double needed_scale = 1) {
    return PictureOf(MapBounds::Of(area), needed_scale);
  }
  MapBounds Area() const { return area_; }
  double Scale() const { return scale_; }
  bool IsMade() const { return !picture_.isNull(); }
  int64_t Bytes() const { return picture_.isNull() ? 0 : picture_.sizeInBytes(); }

 private:
  // Draws the pixel rows [first, last) of the columns [left, right) again.
  void Redraw(const QRect& pixels, int threads);

  const TileStack& stack_;
  int max_side_;
  int threads_;
  QImage picture_;
  MapBounds area_;
  double scale_ = 1;
  // Map rectangles changed since the picture was drawn.
  std::vector<MapBounds> dirty_;
};

}  // namespace vesk
