/*
 * Converts between handle positions on the surface and a figure's stored offsets, and draws the
 * figure from them. ReadBackFigure goes from handles to offsets after a move; OutlineOf goes from
 * offsets and the base handle to rings or ellipses, which PaintOutlines then draws. Both
 * directions depend on the same units: horizontal values are pixels, vertical ones depth units.
 */
#include "create/figure_geometry.h"

#include <QPainter>
#include <limits>

#include "geometry/projection.h"

namespace vesk {
namespace {

// Sums of surface positions and offsets stay inside what a picture can address; the clamp only
// keeps absurd elevations from overflowing.
int ClampToInt(int64_t value) {
  // Half the range lets two clamped values be subtracted: a box from -kLimit to kLimit is still no
  // wider than an int can hold.
  constexpr int64_t kLimit = std::numeric_limits<int>::max() / 2;
  return static_cast<int>(std::clamp<int64_t>(value, -kLimit, kLimit));
}

}  // namespace

std::vector<int> ReadBackFigure(Figure& figure, int row, QPoint base,
                                std::optional<QPoint> reference,
                                const std::function<std::optional<QPoint>(int)>& corner) {
  std::vector<int> rows;
  const auto read_corner = [&](int i) {
    const std::optional<QPoint> handle = corner(i + 1);
    if (!handle) return;
    // Both positions are top-left corners of handles, so the 5-pixel anchor shift cancels out and
    // must not be added here.
    figure.point_x[i] = handle->x() - base.x();
    figure.point_y[i] = ObliqueProjection::DepthOf(handle->y() - base.y());
    rows.push_back(i);
  };
  if (row < 0) {
    const QPoint ref = reference.value_or(QPoint(0, 0));
    figure.base_x = base.x() - ref.x();
    figure.base_y = ObliqueProjection::DepthOf(base.y() - ref.y());
    // Each corner is measured from the base, so a new base changes them all: with a corner handle
    // at x 140, moving the base from 100 to 110 turns its offset from 40 into 30.
    for (int i = 0; i < figure.PointCount(); ++i) read_corner(i);
  } else if (row < figure.PointCount()) {
    read_corner(row);
  }
  return rows;
}

FigureOutline OutlineOf(const Figure& figure, QPoint base) {
  using P = ObliqueProjection;
  FigureOutline outline;
  const int64_t left = int64_t{base.x()} + 5;
  const int64_t top = int64_t{base.y()} + 5;
  if (!figure.is_cylinder) {
    const int n = figure.PointCount();
    // Without this, each ring would be a single point at (0, 0).
    if (n == 0) return outline;
    QPolygon bottom(n + 1);
    QPolygon top_ring(n + 1);
    for (int i = 0; i < n; ++i) {
      const int64_t row = P::BottomRingRow(top, figure.point_y[i], figure.z);
      const int x = ClampToInt(left + figure.point_x[i]);
      bottom[i] = QPoint(x, ClampToInt(row));
      // The top ring starts from the bottom row already rounded but not yet clamped, so rounding
      // cannot make the prism's height differ from corner to corner.
      top_ring[i] = QPoint(x, ClampToInt(P::TopRingRow(row, figure.height)));
    }
    bottom[n] = bottom[0];
    top_ring[n] = top_ring[0];
    outline.rings = {bottom, top_ring};
    return outline;
  }
  const int64_t r = figure.radius;
  const int64_t ry = NearestEven(P::PixelsOfDepth(r));
  // The bottom ellipse comes first: painting follows this order, so the top one hides the part of
  // the bottom rim it covers.
  for (const int64_t elevation : {int64_t{figure.z}, int64_t{figure.z} + figure.height}) {
    const int64_t centre = P::EllipseRow(top, elevation);
    const QPoint top_left(ClampToInt(left - r), ClampToInt(centre - ry));
    const QPoint bottom_right(ClampToInt(left + r), ClampToInt(centre + ry));
    // QRect takes its second corner as inclusive, hence the step back by 1: with left 105 and
    // radius 50 the box covers 55 to 154 and is 100 wide.
    outline.ellipses.push_back(QRect(top_left, bottom_right - QPoint(1, 1)));
  }
  return outline;
}

void PaintOutlines(QPainter& painter, const std::vector<FigureOutline>& outlines) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::red, 0));
  for (const FigureOutline& outline : outlines) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygon& ring : outline.rings) painter.drawPolyline(ring);
    for (const QRect& box : outline.ellipses) {
      if (box.width() < 1 || box.height() < 1) continue;  // a radius of 0 draws nothing
      // A 1-pixel rim drawn through a QRectF covers its far edges too; the box's own right and
      // bottom edges stay outside.
      const QRectF rim(box.x(), box.y(), box.width() - 1, box.height() - 1);
      // The inside is the surface's own look again: whatever lay under the overlay shows.
      painter.setCompositionMode(QPainter::CompositionMode_Clear);
      painter.setPen(Qt::NoPen);
      // Clear mode ignores the colour; the brush is needed only so that the inside is filled at
      // all.
      painter.setBrush(Qt::black);
      painter.drawEllipse(rim);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.setPen(QPen(Qt::red, 0));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(rim);
    }
  }
  painter.restore();
}

}  // namespace vesk
