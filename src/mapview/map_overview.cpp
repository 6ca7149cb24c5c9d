#include "mapview/map_overview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace vesk {
namespace {

// Past this many changed rectangles (a refresh, a reset of every tile) the whole picture is
// drawn again: one pass over the map is cheaper than many small ones.
constexpr size_t kMaxDirtyRects = 64;
// Rows of the picture drawn at a time by one thread.
constexpr int kBandRows = 32;

// Averages 2 x 2 blocks of `samples` (premultiplied, twice the size) into `out` at `at`.
void AverageInto(const QImage& samples, QImage& out, QPoint at) {
  const int width = std::min(samples.width() / 2, out.width() - at.x());
  const int height = std::min(samples.height() / 2, out.height() - at.y());
  for (int y = 0; y < height; ++y) {
    const auto* upper = reinterpret_cast<const quint32*>(samples.constScanLine(2 * y));
    const auto* lower = reinterpret_cast<const quint32*>(samples.constScanLine(2 * y + 1));
    auto* row = reinterpret_cast<quint32*>(out.scanLine(at.y() + y)) + at.x();
    for (int x = 0; x < width; ++x) {
      const quint32 a = upper[2 * x];
      const quint32 b = upper[2 * x + 1];
      const quint32 c = lower[2 * x];
      const quint32 d = lower[2 * x + 1];
      quint32 mean = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const quint32 sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) +
                            ((d >> shift) & 0xFF);
        mean |= ((sum + 2) >> 2) << shift;
      }
      row[x] = mean;
    }
  }
}

}  // namespace

MapOverview::MapOverview(const TileStack& stack, int max_side, int threads)
    : stack_(stack), max_side_(std::max(max_side, 1)), threads_(threads) {
  if (threads_ <= 0) threads_ = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

double MapOverview::ScaleFor(QSize size, int max_side) {
  const int longer = std::max(size.width(), size.height());
  if (longer <= 0) return 1;
  return std::min(1.0, static_cast<double>(max_side) / longer);
}

void MapOverview::Invalidate(const QRect& rect) {
  if (picture_.isNull() || all_dirty_ || !rect.intersects(area_)) return;
  if (dirty_.size() >= kMaxDirtyRects) {
    all_dirty_ = true;
    dirty_.clear();
    return;
  }
  dirty_.push_back(rect);
}

void MapOverview::Clear() {
  picture_ = QImage();
  dirty_.clear();
  all_dirty_ = false;
}

const QImage& MapOverview::PictureOf(const QRect& area) {
  if (area.isEmpty()) {
    Clear();
    area_ = area;
    return picture_;
  }
  if (picture_.isNull() || area != area_) {
    area_ = area;
    scale_ = ScaleFor(area.size(), max_side_);
    const QSize size(std::max(1, static_cast<int>(std::ceil(area.width() * scale_))),
                     std::max(1, static_cast<int>(std::ceil(area.height() * scale_))));
    if (picture_.size() != size) {
      picture_ = QImage();  // the old memory goes before the new is taken
      picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
      if (picture_.isNull()) return picture_;
    }
    all_dirty_ = true;
  }
  if (all_dirty_) {
    Redraw(picture_.rect(), threads_);
  } else {
    for (const QRect& rect : dirty_) {
      // The pixels whose squares the rectangle meets.
      const QPointF from = QPointF(rect.topLeft() - area_.topLeft()) * scale_;
      const QPointF to = QPointF(rect.bottomRight() + QPoint(1, 1) - area_.topLeft()) * scale_;
      const QRect pixels(
          QPoint(static_cast<int>(std::floor(from.x())), static_cast<int>(std::floor(from.y()))),
          QPoint(static_cast<int>(std::ceil(to.x())) - 1, static_cast<int>(std::ceil(to.y())) - 1));
      Redraw(pixels & picture_.rect(), 1);
    }
  }
  dirty_.clear();
  all_dirty_ = false;
  return picture_;
}

void MapOverview::Redraw(const QRect& pixels, int threads) {
  if (pixels.isEmpty()) return;
  const int bands = (pixels.height() + kBandRows - 1) / kBandRows;
  std::atomic<int> next_band{0};
  // Each band is drawn at twice the scale into a buffer of its own and averaged down, so a pixel
  // shows the mean of four samples of its square rather than one.
  const auto work = [&] {
    QImage samples;
    for (int band = next_band++; band < bands; band = next_band++) {
      const int top = pixels.y() + band * kBandRows;
      const int rows = std::min(kBandRows, pixels.bottom() + 1 - top);
      const QSize size(2 * pixels.width(), 2 * rows);
      if (samples.size() != size) samples = QImage(size, QImage::Format_ARGB32_Premultiplied);
      if (samples.isNull()) return;
      samples.fill(Qt::transparent);
      const QPointF origin = QPointF(area_.topLeft()) + QPointF(pixels.x(), top) / scale_;
      const ScaledTarget target(samples, samples.rect(), origin, 2 * scale_);
      stack_.DrawScaled(target);
      AverageInto(samples, picture_, QPoint(pixels.x(), top));
    }
  };
  const int helpers = std::min(threads, bands) - 1;
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(std::max(helpers, 0)));
  for (int i = 0; i < helpers; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}

}  // namespace vesk
