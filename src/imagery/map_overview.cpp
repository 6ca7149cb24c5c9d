#include "imagery/map_overview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/processor_cores.h"

namespace vesk {
namespace {

// Past this many changed rectangles (an open, a refresh, a reset of every tile) the picture is
// dropped and drawn anew when next needed: one pass over the map is cheaper than many small ones.
constexpr size_t kMaxDirtyRects = 64;
// Rows of the picture drawn at a time by one thread.
constexpr int kBandRows = 32;

}  // namespace

MapOverview::MapOverview(const TileStack& stack, int max_side, int threads)
    : stack_(stack), max_side_(std::max(max_side, 1)), threads_(threads) {
  if (threads_ <= 0) threads_ = UsableProcessorCores();
}

double MapOverview::ScaleFor(int64_t width, int64_t height, int max_side) {
  const int64_t longer = std::max(width, height);
  if (longer <= 0) return 1;
  return std::min(1.0, static_cast<double>(max_side) / static_cast<double>(longer));
}

void MapOverview::Invalidate(const QRect& rect) { Invalidate(MapBounds::Of(rect)); }

void MapOverview::Invalidate(const MapBounds& rect) {
  if (picture_.isNull() || !rect.Intersects(area_)) return;
  // Dropped at once, the picture adds nothing to the memory such a change itself takes.
  if (dirty_.size() >= kMaxDirtyRects) {
    Clear();
    return;
  }
  dirty_.push_back(rect);
}

void MapOverview::Clear() {
  picture_ = QImage();
  dirty_.clear();
}

const QImage& MapOverview::PictureOf(const MapBounds& area, double needed_scale) {
  if (area.IsEmpty()) {
    Clear();
    area_ = area;
    return picture_;
  }
  double scale = ScaleFor(area.Width(), area.Height(), max_side_);
  while (scale / 2 >= needed_scale) scale /= 2;
  if (picture_.isNull() || !(area == area_) || scale > scale_ * (1 + 1e-9)) {
    area_ = area;
    scale_ = scale;
    const auto side = [this](int64_t length) {
      return static_cast<int>(
          std::clamp<double>(std::ceil(static_cast<double>(length) * scale_), 1, max_side_ + 1));
    };
    const QSize size(side(area.Width()), side(area.Height()));
    picture_ = QImage();  // the old memory goes before the new is taken
    picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    dirty_.clear();
    if (!picture_.isNull()) Redraw(picture_.rect(), threads_);
  } else {
    for (const MapBounds& rect : dirty_) {
      // The pixels whose squares the rectangle meets, its part within the area taken first.
      const MapBounds part = rect.Intersected(area_);
      const auto pixel = [this](int64_t from_area, bool up) {
        const double at = static_cast<double>(from_area) * scale_;
        return static_cast<int64_t>(up ? std::ceil(at) : std::floor(at));
      };
      const MapBounds pixels{
          pixel(part.left - area_.left, false), pixel(part.top - area_.top, false),
          pixel(part.right - area_.left, true), pixel(part.bottom - area_.top, true)};
      Redraw(pixels.ToRect() & picture_.rect(), 1);
    }
  }
  dirty_.clear();
  return picture_;
}

void MapOverview::Redraw(const QRect& pixels, int threads) {
  if (pixels.isEmpty()) return;
  // Unshared before the threads write into it: a detach from several threads at once would race.
  picture_.bits();
  // The pictures the tiles still have to make are made here, not by several threads at once.
  stack_.MakePendingPictures(
      ScaledTarget(picture_, pixels,
                   QPointF(static_cast<double>(area_.left), static_cast<double>(area_.top)) +
                       QPointF(pixels.topLeft()) / scale_,
                   scale_)
          .MapArea(),
      threads);
  const int bands = (pixels.height() + kBandRows - 1) / kBandRows;
  std::atomic<int> next_band{0};
  const auto work = [&] {
    for (int band = next_band++; band < bands; band = next_band++) {
      const int top = pixels.y() + band * kBandRows;
      const QRect part(pixels.x(), top, pixels.width(),
                       std::min(kBandRows, pixels.bottom() + 1 - top));
      for (int y = part.top(); y <= part.bottom(); ++y) {
        std::fill_n(reinterpret_cast<quint32*>(picture_.scanLine(y)) + part.x(), part.width(), 0u);
      }
      const QPointF origin =
          QPointF(static_cast<double>(area_.left), static_cast<double>(area_.top)) +
          QPointF(part.topLeft()) / scale_;
      stack_.DrawScaled(ScaledTarget(picture_, part, origin, scale_));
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
