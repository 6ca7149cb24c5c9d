/*
 * Paints a picture repeated across a tile's rectangle, pixel for pixel or sampled at a scale. A
 * TileBrush does the costly work once: it converts the picture to the target's pixel size and
 * records, for each picture row, the runs of columns whose alpha is not zero. DrawTiled clips in
 * map coordinates and has DrawRow copy those runs row by row. DrawTiledScaled instead looks up the
 * sample points that a ScaledTarget computed beforehand and picks single pixels. Neither blends: a
 * pixel is copied whole or the target keeps its own.
 */
#include "imagery/tile_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vesk {
namespace {

bool IsThirtyTwoBit(QImage::Format format) {
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

// For a positive d the result lies in 0 to d - 1 even when a is negative, so it can index a
// picture: FloorMod(-3, 8) is 5, where % alone gives -3.
int64_t FloorMod(int64_t a, int64_t d) {
  const int64_t r = a % d;
  return r < 0 ? r + d : r;
}

}  // namespace

bool TileBrush::CanDrawInto(QImage::Format format) {
  return IsThirtyTwoBit(format) || format == QImage::Format_BGR888;
}

TileBrush::TileBrush(const QImage& picture, QImage::Format target_format) {
  if (picture.isNull() || !CanDrawInto(target_format)) return;
  // Which pixels are drawn is read from the picture's own alpha; opaque pictures have one run a
  // row. Pictures of other layouts are converted once here, never while drawing.
  const bool see_through = picture.hasAlphaChannel();
  const QImage source = picture.convertToFormat(see_through ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32);
  const int w = source.width();
  const int h = source.height();
  // Row y's runs are runs_[row_runs_[y]] up to runs_[row_runs_[y + 1]], counted in single numbers,
  // two to a run. An opaque picture 8 wide and 2 high gives runs_ 0, 8, 0, 8 and row_runs_ 0, 2,
  // 4.
  row_runs_.reserve(static_cast<size_t>(h) + 1);
  for (int y = 0; y < h; ++y) {
    row_runs_.push_back(static_cast<int32_t>(runs_.size()));
    if (!see_through) {
      runs_.insert(runs_.end(), {0, w});
      continue;
    }
    const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    // Alphas 0, 255, 255, 0, 9 give the runs {1, 3} and {4, 5}, ends exclusive. A row that ends in
    // transparent pixels leaves begin equal to x, which adds no run.
    for (int x = 0; x < w;) {
      while (x < w && qAlpha(row[x]) == 0) ++x;
      const int begin = x;
      while (x < w && qAlpha(row[x]) != 0) ++x;
      if (begin < x) runs_.insert(runs_.end(), {begin, x});
    }
  }
  // The closing entry lets DrawRow read row_runs_[py + 1] for the last row too.
  row_runs_.push_back(static_cast<int32_t>(runs_.size()));
  if (IsThirtyTwoBit(target_format)) {
    // Opaque pixels read the same in every 32-bit layout: 0xFFrrggbb.
    pixels_ = source;
    bytes_per_pixel_ = 4;
  } else {
    // Qt's own conversion takes a slow path for this pair of formats; the bytes are simply the
    // blue, green and red of each 0xAARRGGBB word.
    pixels_ = QImage(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      uchar* out = pixels_.scanLine(y);
      for (int x = 0; x < w; ++x, out += 3) {
        out[0] = static_cast<uchar>(qBlue(in[x]));
        out[1] = static_cast<uchar>(qGreen(in[x]));
        out[2] = static_cast<uchar>(qRed(in[x]));
      }
    }
    bytes_per_pixel_ = 3;
  }
  // A raw pointer into the buffer of pixels_, so it is taken only after pixels_ has its final
  // content.
  bits_ = pixels_.constBits();
  stride_ = pixels_.bytesPerLine();
  width_ = w;
  height_ = h;
  for (int y = 0; y < h; ++y) opaque_rows_ += RowIsOpaque(y) ? 1 : 0;
}

// An image that is null or of another format yields a target with only its origin set. Otherwise
// the target points into the image's own buffer, which must outlive it; bits() first detaches an
// image that shares its data.
DrawTarget DrawTarget::Of(QImage& image, QPoint origin) {
  DrawTarget target;
  target.origin = origin;
  if (image.isNull() || !TileBrush::CanDrawInto(image.format())) return target;
  target.bits = image.bits();
  target.stride = image.bytesPerLine();
  target.width = image.width();
  target.height = image.height();
  target.bytes_per_pixel = image.depth() / 8;
  return target;
}

// Counts the run numbers in use, not the spare capacity of the vectors.
int64_t TileBrush::Bytes() const {
  return (pixels_.isNull() ? 0 : pixels_.sizeInBytes()) +
         static_cast<int64_t>((runs_.size() + row_runs_.size()) * sizeof(int32_t));
}

void DrawTiled(const DrawTarget& target, const QRect& area, const QRect& tile, int64_t start_x,
               int64_t start_y, const TileBrush& brush) {
  const int bpp = brush.bytes_per_pixel_;
  if (brush.IsNull() || target.bytes_per_pixel != bpp || tile.isEmpty() || area.isEmpty()) return;

  // The drawn part, in map coordinates, right and bottom exclusive.
  const QPoint origin = target.origin;
  // A positive start leaves the strip before it undrawn, while a negative one only shifts the
  // pattern. With the tile at x 100, a start of 10 draws from 110 and a start of -3 from 100. The
  // sums are made in 64 bits so that they cannot overflow near the ends of the int range.
  const int64_t left =
      std::max({int64_t{area.x()}, tile.x() + std::max<int64_t>(start_x, 0), int64_t{origin.x()}});
  const int64_t right =
      std::min({int64_t{area.x()} + area.width(), int64_t{tile.x()} + tile.width(),
                int64_t{origin.x()} + target.width});
  const int64_t top =
      std::max({int64_t{area.y()}, tile.y() + std::max<int64_t>(start_y, 0), int64_t{origin.y()}});
  const int64_t bottom =
      std::min({int64_t{area.y()} + area.height(), int64_t{tile.y()} + tile.height(),
                int64_t{origin.y()} + target.height});
  if (left >= right || top >= bottom) return;

  const int pw = brush.Width();
  const int ph = brush.Height();
  // The picture column that falls on `left`: with the tile at 100, a start of -3 and a picture 8
  // wide, 100 - 100 + 3 gives column 3.
  const int first_phase = static_cast<int>(FloorMod(left - tile.x() - start_x, pw));
  int py = static_cast<int>(FloorMod(top - tile.y() - start_y, ph));
  // Clipping to the origin above keeps both differences from going negative.
  uchar* row_out = target.bits + (top - origin.y()) * target.stride + (left - origin.x()) * bpp;
  for (int64_t y = top; y < bottom; ++y, row_out += target.stride) {
    brush.DrawRow(row_out, py, first_phase, right - left);
    if (++py == ph) py = 0;
  }
}

void TileBrush::DrawRow(uchar* out, int py, int phase, int64_t count) const {
  const int32_t* const row_first = runs_.data() + row_runs_[py];
  const int32_t* const row_end = runs_.data() + row_runs_[py + 1];
  if (row_first == row_end) return;
  const uchar* const source = bits_ + py * stride_;
  const int bpp = bytes_per_pixel_;
  const int pw = width_;
  // Across the row the picture's row repeats: each repetition copies the drawn runs that fall
  // into its part.
  while (count > 0) {
    // With a picture 8 wide, phase 6 and count 12, the passes cover 2, 8 and 2 pixels; only the
    // first begins inside the picture.
    const int length = static_cast<int>(std::min<int64_t>(pw - phase, count));
    const int end = phase + length;
    // Runs are stored in rising order, so the first one that begins at or past `end` finishes the
    // pass.
    for (const int32_t* run = row_first; run != row_end && run[0] < end; run += 2) {
      const int a = std::max(run[0], phase);
      const int b = std::min(run[1], end);
      if (a < b) {
        std::memcpy(out + static_cast<size_t>(a - phase) * bpp,
                    source + static_cast<size_t>(a) * bpp, static_cast<size_t>(b - a) * bpp);
      }
    }
    out += static_cast<size_t>(length) * bpp;
    count -= length;
    phase = 0;
  }
}

// Written as !(scale > 0), the test also turns away a NaN scale.
ScaledTarget::ScaledTarget(QImage& image, const QRect& pixels, QPointF origin, double scale) {
  const QRect part = pixels & image.rect();
  if (part.isEmpty() || !IsThirtyTwoBit(image.format()) || !(scale > 0)) return;
  // Points at the first pixel of the clipped part, so an index into map_x_ or map_y_ is also the
  // pixel's column or row from here.
  bits_ = image.bits() + part.y() * image.bytesPerLine() + part.x() * 4;
  stride_ = image.bytesPerLine();
  // The sample points are computed once per column and row; a tile then finds its pixels by a
  // search in them and never divides per pixel.
  const auto samples = [scale](double first, int count) {
    std::vector<int64_t> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Samples at the pixel's centre: from 0 at scale 0.5, pixels 0 and 1 read map points 1 and
      // 3. The floor matters left of zero, where a plain cast would round -0.5 up to 0.
      points[static_cast<size_t>(i)] = static_cast<int64_t>(std::floor(first + (i + 0.5) / scale));
    }
    return points;
  };
  // Where the image's edge cut off part of `pixels`, the first sample moves on by the lost pixels,
  // in map units.
  map_x_ = samples(origin.x() + (part.x() - pixels.x()) / scale, part.width());
  map_y_ = samples(origin.y() + (part.y() - pixels.y()) / scale, part.height());
}

MapBounds ScaledTarget::MapArea() const {
  if (IsNull()) return {};
  return {map_x_.front(), map_y_.front(), map_x_.back() + 1, map_y_.back() + 1};
}

void DrawTiledScaled(const ScaledTarget& target, const QRect& tile, int64_t start_x,
                     int64_t start_y, const TileBrush& brush) {
  if (target.IsNull() || brush.IsNull() || brush.bytes_per_pixel_ != 4 || tile.isEmpty()) return;
  // The pixels whose samples fall into the drawn part of the tile.
  const int64_t left = tile.x() + std::max<int64_t>(start_x, 0);
  const int64_t top = tile.y() + std::max<int64_t>(start_y, 0);
  const int64_t right = int64_t{tile.x()} + tile.width();
  const int64_t bottom = int64_t{tile.y()} + tile.height();
  // The points never decrease, as the scale is positive, so a binary search works: points 1, 3, 5,
  // 7 and the span 3 to 7 give indexes 1 to 3, end exclusive. A tile lying between two samples
  // gives an empty range and is not drawn.
  const auto range = [](const std::vector<int64_t>& points, int64_t begin, int64_t end) {
    const auto first = std::lower_bound(points.begin(), points.end(), begin);
    const auto last = std::lower_bound(first, points.end(), end);
    return std::pair<size_t, size_t>(first - points.begin(), last - points.begin());
  };
  const auto [c0, c1] = range(target.map_x_, left, right);
  const auto [r0, r1] = range(target.map_y_, top, bottom);
  if (c0 >= c1 || r0 >= r1) return;

  const int pw = brush.Width();
  const int ph = brush.Height();
  // The picture column of every drawn pixel column, once for all rows.
  thread_local std::vector<int32_t> columns;
  // The buffer is kept between calls on a thread to save allocations; the loop overwrites every
  // entry left from the last call.
  columns.resize(c1 - c0);
  for (size_t c = c0; c < c1; ++c) {
    columns[c - c0] = static_cast<int32_t>(FloorMod(target.map_x_[c] - tile.x() - start_x, pw));
  }
  const bool see_through = brush.pixels_.hasAlphaChannel();
  for (size_t r = r0; r < r1; ++r) {
    const int py = static_cast<int>(FloorMod(target.map_y_[r] - tile.y() - start_y, ph));
    const auto* source = reinterpret_cast<const quint32*>(brush.bits_ + py * brush.stride_);
    auto* out =
        reinterpret_cast<quint32*>(target.bits_ + static_cast<qsizetype>(r) * target.stride_) + c0;
    const size_t count = c1 - c0;
    if (see_through) {
      for (size_t i = 0; i < count; ++i) {
        const quint32 pixel = source[columns[i]];
        if (qAlpha(pixel) != 0) out[i] = pixel;
      }
    } else {
      for (size_t i = 0; i < count; ++i) out[i] = source[columns[i]];
    }
  }
}

}  // namespace vesk
