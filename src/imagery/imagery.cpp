#include "imagery/imagery.h"

#include <QBrush>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "mission/mission_text.h"

namespace vesk {
namespace {

// Floor division and a remainder in [0, d), for start points that lie far left of the tile.
int64_t FloorDiv(int64_t a, int64_t d) {
  int64_t q = a / d;
  if ((a % d != 0) && ((a < 0) != (d < 0))) --q;
  return q;
}

int64_t PositiveMod(int64_t a, int64_t d) { return a - FloorDiv(a, d) * d; }

bool IsTwentyFourBitColour(QImage::Format format) {
  return format == QImage::Format_RGB888 || format == QImage::Format_RGB32;
}

// The periodic fill that TileInto amounts to when the stamp is exactly one step in size: every
// covered pixel takes the stamp pixel at its offset modulo the step, whatever the drawing order.
// Rows repeat every `ph` rows, so each row after the first period is one copy of an earlier row.
void PeriodicFill(QImage& target, const QImage& stamp, int64_t sx, int64_t sy) {
  const int width = target.width();
  const int height = target.height();
  const int pw = stamp.width();
  const int ph = stamp.height();
  const int bpp = target.depth() / 8;
  const int first_col = static_cast<int>(std::max<int64_t>(0, sx));
  const int first_row = static_cast<int>(std::max<int64_t>(0, sy));
  const size_t row_bytes = static_cast<size_t>(width - first_col) * bpp;
  for (int r = first_row; r < height; ++r) {
    uchar* dst = target.scanLine(r) + static_cast<size_t>(first_col) * bpp;
    if (r - ph >= first_row) {
      std::memcpy(dst, target.constScanLine(r - ph) + static_cast<size_t>(first_col) * bpp,
                  row_bytes);
      continue;
    }
    const uchar* src = stamp.constScanLine(static_cast<int>(PositiveMod(r - sy, ph)));
    int phase = static_cast<int>(PositiveMod(first_col - sx, pw));
    for (int c = first_col; c < width;) {
      const int run = std::min(pw - phase, width - c);
      std::memcpy(dst, src + static_cast<size_t>(phase) * bpp, static_cast<size_t>(run) * bpp);
      dst += static_cast<size_t>(run) * bpp;
      c += run;
      phase = 0;
    }
  }
}

// The indexes i >= 0 of the draws at start + i * step (stamp `extent` wide) that touch [0, limit).
std::pair<int64_t, int64_t> VisibleDraws(int64_t start, int step, int extent, int limit) {
  // First i with start + i * step + extent > 0; last i with start + i * step < limit.
  const int64_t first = std::max<int64_t>(0, FloorDiv(-start - extent, step) + 1);
  const int64_t last = FloorDiv(limit - 1 - start, step);
  return {first, last};
}

}  // namespace

PictureKind PictureKindOf(std::string_view kind_text) {
  if (kind_text == "BMP") return PictureKind::kBmp;
  if (kind_text == "RLE") return PictureKind::kRle;
  return PictureKind::kNone;
}

PictureFiles LookUpPictureFiles(std::string_view kind_text, std::string_view file_cell) {
  PictureFiles files;
  files.kind = PictureKindOf(kind_text);
  // A name longer than any path names no file: its first kMaxPathBytes + 1 bytes say as much, and
  // a line of any length costs no copy of its whole file field here.
  file_cell = file_cell.substr(0, kMaxPathBytes + 1);
  if (files.kind == PictureKind::kBmp) {
    files.picture = std::string(file_cell);
  } else if (files.kind == PictureKind::kRle) {
    const size_t dot = file_cell.find('.');
    const std::string base(file_cell.substr(0, dot == std::string_view::npos ? 0 : dot + 1));
    files.picture = base + "BMP";
    files.mask = base + "MASK.BMP";
  }
  return files;
}

Mirror ReadMirror(std::string_view mirror_cell) {
  Mirror mirror;
  mirror.left_right = !mirror_cell.empty() && mirror_cell[0] == 'X';
  mirror.top_bottom = mirror_cell.size() >= 2 && mirror_cell[1] == 'Y';
  return mirror;
}

void FlipBitmap(QImage& bitmap, bool horizontal) {
  if (!IsTwentyFourBitColour(bitmap.format())) {
    bitmap = bitmap.convertToFormat(QImage::Format_RGB888);
  }
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (w <= 0 || h <= 0) return;
  if (horizontal) {
    for (int y = 0; y < h; ++y) {
      uchar* row = bitmap.scanLine(y);
      if (bitmap.depth() == 32) {
        auto* pixels = reinterpret_cast<quint32*>(row);
        std::reverse(pixels, pixels + w);
      } else {
        for (int x = 0; x <= (w - 1) / 2; ++x) {
          std::swap_ranges(row + 3 * x, row + 3 * x + 3, row + 3 * (w - 1 - x));
        }
      }
    }
  } else {
    const size_t row_bytes = static_cast<size_t>(w) * (bitmap.depth() / 8);
    for (int y = 0; y <= (h - 1) / 2; ++y) {
      uchar* a = bitmap.scanLine(y);
      uchar* b = bitmap.scanLine(h - 1 - y);
      if (a != b) std::swap_ranges(a, a + row_bytes, b);
    }
  }
}

QImage Mirrored(const QImage& picture, Mirror mirror) {
  if (!mirror.left_right && !mirror.top_bottom) return picture;
  // The same permutation of pixels as FlipBitmap, written into a new picture in one pass instead
  // of copying first and swapping after.
  if (IsTwentyFourBitColour(picture.format())) {
    return picture.mirrored(mirror.left_right, mirror.top_bottom);
  }
  return picture.convertToFormat(QImage::Format_RGB888)
      .mirrored(mirror.left_right, mirror.top_bottom);
}

std::optional<QRgb> FindKeyColour(const QImage& mask, const QImage& picture) {
  const int mw = mask.width();
  const int mh = mask.height();
  const int pw = picture.width();
  const int ph = picture.height();
  const std::array<QPoint, 4> probes = {QPoint(1, 1), QPoint(mw - 1, 1), QPoint(mw - 1, mh - 1),
                                        QPoint(1, mh - 1)};
  const std::array<QPoint, 4> corners = {QPoint(1, 1), QPoint(pw - 1, 1), QPoint(pw - 1, ph - 1),
                                         QPoint(1, ph - 1)};
  for (size_t i = 0; i < probes.size(); ++i) {
    if (!mask.valid(probes[i]) || (mask.pixel(probes[i]) & RGB_MASK) != 0) continue;
    // The first black probe decides, even when the picture is too small to have that corner.
    if (!picture.valid(corners[i])) return std::nullopt;
    return (picture.pixel(corners[i]) & RGB_MASK) | ~RGB_MASK;
  }
  return std::nullopt;
}

QRgb KeyColourTracker::Next(const QImage& mask, const QImage& picture) {
  std::vector<Found>& found = found_by_mask_[mask.cacheKey()];
  const qint64 picture_key = picture.cacheKey();
  auto it = std::find_if(found.begin(), found.end(),
                         [&](const Found& one) { return one.picture == picture_key; });
  if (it == found.end())
    it = found.insert(found.end(), {picture_key, FindKeyColour(mask, picture)});
  if (it->key) last_ = *it->key;
  return last_;
}

QImage MakeKeyTransparent(const QImage& picture, QRgb key) {
  return MakeKeyTransparent(picture, Mirror(), key);
}

QImage MakeKeyTransparent(const QImage& picture, Mirror mirror, QRgb key) {
  const QImage source = picture.format() == QImage::Format_RGB32
                            ? picture
                            : picture.convertToFormat(QImage::Format_RGB32);
  const int w = source.width();
  const int h = source.height();
  QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
  const QRgb wanted = key & RGB_MASK;
  // Opaque pixels are their own premultiplied value.
  const auto keyed = [wanted](QRgb pixel) {
    return (pixel & RGB_MASK) == wanted ? 0 : (pixel | ~RGB_MASK);
  };
  for (int y = 0; y < h; ++y) {
    // The mirror is the same permutation of pixels as Mirrored's.
    const auto* in =
        reinterpret_cast<const QRgb*>(source.constScanLine(mirror.top_bottom ? h - 1 - y : y));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    if (mirror.left_right) {
      for (int x = 0; x < w; ++x) out[x] = keyed(in[w - 1 - x]);
    } else {
      for (int x = 0; x < w; ++x) out[x] = keyed(in[x]);
    }
  }
  return result;
}

QImage RestoreKeyColour(const QImage& keyed, QRgb key) {
  const QImage source = keyed.format() == QImage::Format_ARGB32_Premultiplied
                            ? keyed
                            : keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = source.width();
  const int h = source.height();
  QImage result(w, h, QImage::Format_RGB32);
  const QRgb restored = (key & RGB_MASK) | ~RGB_MASK;
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    // An opaque premultiplied pixel is the RGB32 pixel it was made from.
    for (int x = 0; x < w; ++x) out[x] = qAlpha(in[x]) == 0 ? restored : in[x];
  }
  return result;
}

int64_t TileStart(int32_t shift, int32_t size) {
  if (shift >= 0) return -static_cast<int64_t>(shift);
  const int64_t sum = static_cast<int64_t>(shift) + size;
  return sum < 0 ? sum : -sum;
}

void TileInto(QImage& target, const QImage& stamp, int64_t sx, int64_t sy, int step_w, int step_h) {
  if (target.isNull() || stamp.isNull() || step_w <= 0 || step_h <= 0) return;
  const int width = target.width();
  const int height = target.height();
  if (sx >= width || sy >= height) return;
  const int depth = target.depth();
  if (stamp.width() == step_w && stamp.height() == step_h && (depth == 24 || depth == 32)) {
    if (stamp.format() == target.format()) {
      PeriodicFill(target, stamp, sx, sy);
    } else {
      PeriodicFill(target, stamp.convertToFormat(target.format()), sx, sy);
    }
    return;
  }
  // A stamp of another size than the step overlaps or leaves gaps: draw it as the loop does.
  const auto [first_i, last_i] = VisibleDraws(sx, step_w, stamp.width(), width);
  const auto [first_j, last_j] = VisibleDraws(sy, step_h, stamp.height(), height);
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (int64_t j = first_j; j <= last_j; ++j) {
    for (int64_t i = first_i; i <= last_i; ++i) {
      painter.drawImage(
          QPoint(static_cast<int>(sx + i * step_w), static_cast<int>(sy + j * step_h)), stamp);
    }
  }
}

void TileInto(QImage& target, const QImage& picture, int64_t sx, int64_t sy) {
  TileInto(target, picture, sx, sy, picture.width(), picture.height());
}

void PaintTiled(QPainter& painter, const QRectF& exposed, const QImage& picture, int64_t sx,
                int64_t sy, int width, int height) {
  const int pw = picture.width();
  const int ph = picture.height();
  if (pw <= 0 || ph <= 0 || width <= 0 || height <= 0) return;
  // The covered part of the tile starts at the start point when that lies inside it.
  const QRect covered(QPoint(static_cast<int>(std::clamp<int64_t>(sx, 0, width)),
                             static_cast<int>(std::clamp<int64_t>(sy, 0, height))),
                      QPoint(width - 1, height - 1));
  const QRect area = exposed.toAlignedRect().intersected(covered);
  if (area.isEmpty()) return;
  QBrush brush(picture);
  brush.setTransform(QTransform::fromTranslate(static_cast<qreal>(PositiveMod(sx, pw)),
                                               static_cast<qreal>(PositiveMod(sy, ph))));
  painter.fillRect(area, brush);
}

}  // namespace vesk
