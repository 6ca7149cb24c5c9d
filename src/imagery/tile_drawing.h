#pragma once

// The one drawing of a tile's picture, shared by the map view's painting and the snapshot: the
// picture repeated across the tile's rectangle from the start point, see-through where it is
// transparent, cut to the tile's rectangle and to the area being drawn.

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <vector>

#include "formats/map_bounds.h"

namespace vesk {

// A picture ready to be drawn into pictures of one pixel layout: its pixels in that layout and,
// for every row, the runs of pixels that are drawn. Pixels whose alpha is 0 are left out (the key
// colour made transparent); every other pixel is copied as it is, never blended.
class TileBrush {
 public:
  TileBrush() = default;
  // `target_format` is the format of the pictures drawn into: a 32-bit one (RGB32, ARGB32,
  // ARGB32_Premultiplied) or Format_BGR888, the byte order of a 24-bit BMP file. A null picture
  // or another format gives a null brush, which draws nothing.
  TileBrush(const QImage& picture, QImage::Format target_format);

  // Whether a brush can draw into pictures of this format.
  static bool CanDrawInto(QImage::Format format);

  bool IsNull() const { return bits_ == nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BytesPerPixel() const { return bytes_per_pixel_; }
  // The pixel memory the brush holds, for memory accounting.
  int64_t Bytes() const;

  // Whether the brush draws every pixel of every row / of some rows / of its row `py`
  // (0 <= py < Height()).
  bool IsOpaque() const { return opaque_rows_ == height_; }
  bool HasOpaqueRows() const { return opaque_rows_ > 0; }
  bool RowIsOpaque(int py) const {
    const int32_t* run = runs_.data() + row_runs_[py];
    return row_runs_[py + 1] - row_runs_[py] == 2 && run[0] == 0 && run[1] == width_;
  }
  // Draws `count` pixels of a row tiled with the brush's row `py`, the first of them taken from
  // the brush's column `phase` (0 <= phase < Width()), into `out`, a row of pixels in the brush's
  // layout: the pixels the brush leaves out keep theirs.
  void DrawRow(uchar* out, int py, int phase, int64_t count) const;

 private:
  friend void DrawTiled(const struct DrawTarget& target, const QRect& area, const QRect& tile,
                        int64_t start_x, int64_t start_y, const TileBrush& brush);
  friend void DrawTiledScaled(const class ScaledTarget& target, const QRect& tile, int64_t start_x,
                              int64_t start_y, const TileBrush& brush);

  QImage pixels_;
  const uchar* bits_ = nullptr;  // pixels_'s rows, read without a call per row
  qsizetype stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  int opaque_rows_ = 0;  // rows drawn whole
  int bytes_per_pixel_ = 0;
  std::vector<int32_t> runs_;      // [begin, end) column pairs of the drawn pixels, row by row
  std::vector<int32_t> row_runs_;  // where each row's pairs start in runs_; one more for the end
};

// A picture being drawn into, as raw rows, and the map point its pixel (0, 0) stands for.
struct DrawTarget {
  uchar* bits = nullptr;  // the row of pixel (0, 0)
  qsizetype stride = 0;   // from one row to the next below it; negative for rows stored bottom-up
  int width = 0;
  int height = 0;
  int bytes_per_pixel = 0;
  QPoint origin;

  // The target for `image`; one that takes nothing when the image's format is not one a brush can
  // draw into.
  static DrawTarget Of(QImage& image, QPoint origin);
};

// Draws a tile whose rectangle on the map is `tile` (map coordinates) and whose picture is
// `brush`, repeated one picture apart from the start point (start_x, start_y), relative to the
// tile's top-left corner: the tile's pixel (x, y) at or right of and below the start point takes
// the picture's pixel ((x - start_x) mod pw, (y - start_y) mod ph); pixels left of or above the
// start point are not drawn. Only the part inside `area` (map coordinates) and inside `target` is
// drawn; the target's pixel (0, 0) lies at the map point `origin`. The target's layout must be
// the one the brush was made for; otherwise nothing is drawn.
void DrawTiled(QImage& target, QPoint origin, const QRect& area, const QRect& tile, int64_t start_x,
               int64_t start_y, const TileBrush& brush);

// A part of a 32-bit picture that shows the map at a scale, one sample a pixel: its pixel (px, py)
// takes the colour of the map point (floor(origin.x + (px + 0.5) / scale),
// floor(origin.y + (py + 0.5) / scale)), relative to the part's top-left corner. Zoomed out, a
// pixel stands for several map pixels and shows the one at its centre; nothing is blended.
class ScaledTarget {
 public:
  // The part `pixels` of `image` (which outlives the target), whose top-left corner lies at the
  // map point `origin`. A picture of another format or an empty part takes nothing.
  ScaledTarget(QImage& image, const QRect& pixels, QPointF origin, double scale);

  bool IsNull() const { return bits_ == nullptr; }
  // The map area whose points the pixels sample.
  MapBounds MapArea() const;

 private:
  friend void DrawTiledScaled(const ScaledTarget& target, const QRect& tile, int64_t start_x,
                              int64_t start_y, const TileBrush& brush);

  uchar* bits_ = nullptr;  // the part's top-left pixel
  qsizetype stride_ = 0;
  // The map column of every pixel column and the map row of every pixel row, never decreasing.
  std::vector<int64_t> map_x_;
  std::vector<int64_t> map_y_;
};

// Draws a tile as DrawTiled does (same rectangle, picture and start point) into a scaled target:
// every pixel whose sample point falls on a drawn pixel of the tile takes that pixel. A brush made
// for another than a 32-bit format draws nothing.
void DrawTiledScaled(const ScaledTarget& target, const QRect& tile, int64_t start_x,
                     int64_t start_y, const TileBrush& brush);

}  // namespace vesk
