#include "geometry/geometry_painting.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/mission_geometry.h"

namespace vesk {
namespace {

// What one pass draws, in device coordinates.
struct Strokes {
  std::vector<QLineF> lines;
  std::vector<QRectF> ellipses;
  std::vector<QPointF> dots;

  void Draw(QPainter& painter, QColor colour, qreal width) const {
    QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (!lines.empty()) painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    for (const QRectF& box : ellipses) painter.drawEllipse(box);
    if (!dots.empty()) painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
  }
};

// Device coordinates of map pixels: a pixel's centre, so that a line one device pixel wide covers
// the map pixels the outline runs through.
class ToDevice {
 public:
  explicit ToDevice(const QTransform& world)
      : sx_(world.m11()), sy_(world.m22()), dx_(world.dx()), dy_(world.dy()) {}
  QPointF operator()(QPoint p) const { return Map(p.x(), p.y()); }
  QPointF Map(double x, double y) const { return {(x + 0.5) * sx_ + dx_, (y + 0.5) * sy_ + dy_}; }
  double Width(double w) const { return w * sx_; }
  double Height(double h) const { return h * sy_; }

 private:
  double sx_, sy_, dx_, dy_;
};

constexpr double kSmallest = 3;  // device pixels: smaller outlines are a dot

void Collect(const MissionGeometry& geometry, const PolyOutline& outline, const ToDevice& device,
             Strokes& out) {
  const QRect& bounds = outline.bounds;
  if (device.Width(bounds.width()) < kSmallest && device.Height(bounds.height()) < kSmallest) {
    out.dots.push_back(device.Map(bounds.center().x(), bounds.center().y()));
    return;
  }
  if (outline.kind == PolyOutline::Kind::kCylinder) {
    const double rx = device.Width(outline.radius_x);
    const double ry = device.Height(outline.radius_y);
    for (const int32_t y : {outline.bottom_y, outline.top_y}) {
      out.ellipses.emplace_back(device.Map(outline.centre_x, y) - QPointF(rx, ry),
                                QSizeF(2 * rx, 2 * ry));
    }
    for (const int32_t x : {outline.centre_x - outline.radius_x,
                            outline.centre_x + outline.radius_x}) {
      out.lines.emplace_back(device.Map(x, outline.bottom_y), device.Map(x, outline.top_y));
    }
    return;
  }
  const std::span<const QPoint> bottom = geometry.Bottom(outline);
  const std::span<const QPoint> top = geometry.Top(outline);
  const size_t n = bottom.size();
  QPointF bottom_from = device(bottom[n - 1]);
  QPointF top_from = device(top[n - 1]);
  for (size_t i = 0; i < n; ++i) {
    const QPointF bottom_to = device(bottom[i]);
    const QPointF top_to = device(top[i]);
    out.lines.emplace_back(bottom_from, bottom_to);
    out.lines.emplace_back(top_from, top_to);
    if (bottom_to != top_to) out.lines.emplace_back(bottom_to, top_to);
    bottom_from = bottom_to;
    top_from = top_to;
  }
}

}  // namespace

void PaintGeometry(QPainter& painter, const MissionGeometry& geometry, const QRectF& area,
                   int32_t highlighted) {
  const QTransform& world = painter.worldTransform();
  const ToDevice device(world);
  // The dark edge of an outline just outside the area still reaches into it.
  const double reach = 3 / std::max(1e-9, std::min(std::abs(world.m11()), std::abs(world.m22())));
  Strokes strokes;
  Strokes highlight;
  for (const int32_t i : geometry.OutlinesIn(area.adjusted(-reach, -reach, reach, reach))) {
    Collect(geometry, geometry.Outlines()[i], device, i == highlighted ? highlight : strokes);
  }
  if (strokes.lines.empty() && strokes.ellipses.empty() && strokes.dots.empty() &&
      highlight.lines.empty() && highlight.ellipses.empty() && highlight.dots.empty()) {
    return;
  }
  painter.save();
  painter.resetTransform();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Every dark edge first, so that no edge covers another outline's light line.
  strokes.Draw(painter, QColor::fromRgb(kOutlineEdge), 3);
  highlight.Draw(painter, QColor::fromRgb(kOutlineEdge), 5);
  strokes.Draw(painter, QColor::fromRgb(kOutlineLight), 1);
  highlight.Draw(painter, QColor::fromRgb(kOutlineHighlight), 3);
  painter.restore();
}

}  // namespace vesk
