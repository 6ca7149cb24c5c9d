#include "geometry/geometry_painting.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "formats/map_bounds.h"
#include "geometry/mission_geometry.h"

namespace vesk {
namespace {

// What one pass draws, in device coordinates.
struct Strokes {
  std::vector<QLineF> lines;
  std::vector<QRectF> ellipses;
  std::vector<QPointF> dots;

  // Lines and ellipses one device pixel wide; the dots go through DrawDots.
  void Draw(QPainter& painter, QColor colour) const {
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (!lines.empty()) painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    for (const QRectF& box : ellipses) painter.drawEllipse(box);
  }

  // The dark edge: the same lines drawn one pixel left, right, above and below. Four passes of
  // one-pixel lines cost far less than one pass of a pen three pixels wide, which is stroked as
  // shapes.
  void DrawEdge(QPainter& painter, QColor colour, int reach) const {
    for (const QPointF shift : {QPointF(-reach, 0), QPointF(reach, 0), QPointF(0, -reach),
                                QPointF(0, reach)}) {
      painter.translate(shift);
      Draw(painter, colour);
      painter.translate(-shift);
    }
  }
};

// Zoomed far out nearly every outline is a dot, tens of thousands of them: they are set straight
// into one picture of the part of the device they cover (a light pixel in a ring of dark ones,
// no ring over another dot's light pixel), which is then laid over the device in one go. A wide
// pen would stroke each of them as a shape of its own.
void DrawDots(QPainter& painter, const std::vector<QPointF>& dots, QRgb light,
              const std::vector<QPointF>& highlighted) {
  if (dots.empty() && highlighted.empty()) return;
  const auto pixel = [](QPointF p) {
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
  };
  int left = std::numeric_limits<int>::max(), top = left;
  int right = std::numeric_limits<int>::min(), bottom = right;
  for (const auto* list : {&dots, &highlighted}) {
    for (const QPointF& dot : *list) {
      const QPoint p = pixel(dot);
      left = std::min(left, p.x() - 1);
      top = std::min(top, p.y() - 1);
      right = std::max(right, p.x() + 1);
      bottom = std::max(bottom, p.y() + 1);
    }
  }
  QRect device(0, 0, painter.device()->width(), painter.device()->height());
  if (painter.hasClipping()) device &= painter.clipBoundingRect().toAlignedRect();
  const QRect area = QRect(QPoint(left, top), QPoint(right, bottom)) & device;
  if (area.isEmpty()) return;
  QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return;
  picture.fill(Qt::transparent);
  const auto set = [&](const std::vector<QPointF>& list, QRgb centre) {
    for (const QPointF& dot : list) {
      const QPoint p = pixel(dot) - area.topLeft();
      for (int y = p.y() - 1; y <= p.y() + 1; ++y) {
        if (y < 0 || y >= picture.height()) continue;
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = p.x() - 1; x <= p.x() + 1; ++x) {
          if (x >= 0 && x < picture.width() && qAlpha(row[x]) == 0) row[x] = kOutlineEdge;
        }
      }
      if (picture.rect().contains(p)) picture.setPixel(p, centre);
    }
  };
  set(dots, light);
  set(highlighted, kOutlineHighlight);
  painter.drawImage(area.topLeft(), picture);
}

// Device coordinates of map pixels: the device pixel at a map pixel's centre, so that a line one
// device pixel wide covers the map pixels the outline runs through. An aliased line drawn through
// a point covers the pixel right of and below it: the point is half a device pixel above and left
// of that centre. At 1:1 a map pixel is its own point, as the creation window draws its outlines,
// and the two draw a figure's lines on the same pixels.
class ToDevice {
 public:
  explicit ToDevice(const QTransform& world)
      : sx_(world.m11()), sy_(world.m22()), dx_(world.dx()), dy_(world.dy()) {}
  QPointF operator()(QPoint p) const { return Map(p.x(), p.y()); }
  QPointF Map(double x, double y) const {
    const QPointF centre = Centre(x, y);
    return {centre.x() - 0.5, centre.y() - 0.5};
  }
  // Where a map pixel's centre falls on the device: within the device pixel a dot is set at.
  QPointF Centre(double x, double y) const {
    return {(x + 0.5) * sx_ + dx_, (y + 0.5) * sy_ + dy_};
  }
  double Width(double w) const { return w * sx_; }
  double Height(double h) const { return h * sy_; }

 private:
  double sx_, sy_, dx_, dy_;
};

// Device pixels: smaller outlines are a dot. Zoomed out far, the figures of a whole map are a few
// pixels each, where a dot reads as well as their lines and costs a fraction of them.
constexpr double kSmallest = 8;
// Device pixels beyond the device that a line is kept to: its dark edge reaches into the device
// from there. Lines and ellipses reaching farther (an outline across the 32-bit range is billions
// of device pixels long when zoomed in) are cut to that before they go to the painter, whose
// fixed-point arithmetic does not hold them.
constexpr double kMargin = 4;
constexpr double kFarthest = double{1 << 20};

// Where a line runs through `box` (Liang and Barsky's cut); false when it misses it.
bool CutToBox(QPointF& a, QPointF& b, const QRectF& box) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  double from = 0;
  double to = 1;
  const double steps[4] = {-dx, dx, -dy, dy};
  const double room[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                          box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (steps[i] == 0) {
      if (room[i] < 0) return false;
      continue;
    }
    const double t = room[i] / steps[i];
    if (steps[i] < 0) {
      from = std::max(from, t);
    } else {
      to = std::min(to, t);
    }
    if (from > to) return false;
  }
  const QPointF start = a;
  a = QPointF(start.x() + from * dx, start.y() + from * dy);
  b = QPointF(start.x() + to * dx, start.y() + to * dy);
  return true;
}

// What the painter is given of a device: the device with a margin, and how far a line may reach
// before it is cut.
struct DeviceArea {
  QRectF kept;  // the device and kMargin around it
  QRectF near;  // kFarthest around the device

  bool Near(QPointF p) const { return near.contains(p); }
};

void AddLine(Strokes& out, QPointF a, QPointF b, const DeviceArea& area) {
  if ((area.Near(a) && area.Near(b)) || CutToBox(a, b, area.kept)) out.lines.emplace_back(a, b);
}

// An ellipse far larger than the device, drawn as the lines between the points where it crosses
// each device column (and its ends): the arcs are found in the device's width, never their own.
void AddLargeEllipse(Strokes& out, const QRectF& box, const DeviceArea& area) {
  const QRectF& kept = area.kept;
  if (!box.intersects(kept)) return;
  const double cx = box.center().x();
  const double cy = box.center().y();
  const double rx = box.width() / 2;
  const double ry = box.height() / 2;
  const double first = std::max(box.left(), std::floor(kept.left()));
  const double last = std::min(box.right(), std::ceil(kept.right()));
  if (!(rx > 0) || !(ry > 0) || first > last) return;
  // The arc's height at a column, from its distance to the nearer end (no cancellation there).
  const auto rise = [&](double x) {
    const double d = std::clamp(rx - std::abs(x - cx), 0.0, rx);
    return ry * std::sqrt(d * (2 * rx - d)) / rx;
  };
  QPointF upper_from(first, cy - rise(first));
  QPointF lower_from(first, cy + rise(first));
  for (double x = std::floor(first) + 1;; x += 1) {
    const double at = std::min(x, last);
    const QPointF upper_to(at, cy - rise(at));
    const QPointF lower_to(at, cy + rise(at));
    AddLine(out, upper_from, upper_to, area);
    AddLine(out, lower_from, lower_to, area);
    upper_from = upper_to;
    lower_from = lower_to;
    if (at >= last) break;
  }
}

void Collect(const MissionGeometry& geometry, const PolyOutline& outline, const ToDevice& device,
             const DeviceArea& area, Strokes& out) {
  const MapBounds bounds = MapBounds::Of(outline.bounds);
  if (device.Width(static_cast<double>(bounds.Width())) < kSmallest &&
      device.Height(static_cast<double>(bounds.Height())) < kSmallest) {
    // Its middle pixel, as QRect::center takes it.
    const QPointF dot = device.Centre(static_cast<double>((bounds.left + bounds.right - 1) / 2),
                                      static_cast<double>((bounds.top + bounds.bottom - 1) / 2));
    if (area.kept.contains(dot)) out.dots.push_back(dot);
    return;
  }
  if (outline.kind == PolyOutline::Kind::kCylinder) {
    // As the creation window draws an ellipse: through the pixels from centre − radius to
    // centre + radius − 1 across and down (its box's far edges are outside). A radius of 0 draws
    // nothing there either, but for its vertical edge.
    const double cx = outline.centre_x;
    const double r = outline.radius_x;
    const double ry = outline.radius_y;
    if (r > 0 && ry > 0) {
      for (const int32_t row : {outline.bottom_y, outline.top_y}) {
        const double y = row;
        const QRectF box(device.Map(cx - r, y - ry), device.Map(cx + r - 1, y + ry - 1));
        if (area.Near(box.topLeft()) && area.Near(box.bottomRight())) {
          out.ellipses.push_back(box);
        } else {
          AddLargeEllipse(out, box, area);
        }
      }
    }
    for (const double x : {cx - r, cx + std::max(0.0, r - 1)}) {
      AddLine(out, device.Map(x, outline.bottom_y), device.Map(x, outline.top_y), area);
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
    AddLine(out, bottom_from, bottom_to, area);
    AddLine(out, top_from, top_to, area);
    if (bottom_to != top_to) AddLine(out, bottom_to, top_to, area);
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
  const QRectF shown(0, 0, painter.device()->width(), painter.device()->height());
  const DeviceArea device_area{shown.adjusted(-kMargin, -kMargin, kMargin, kMargin),
                               shown.adjusted(-kFarthest, -kFarthest, kFarthest, kFarthest)};
  Strokes strokes;
  Strokes highlight;
  for (const int32_t i : geometry.OutlinesIn(area.adjusted(-reach, -reach, reach, reach))) {
    Collect(geometry, geometry.Outlines()[i], device, device_area,
            i == highlighted ? highlight : strokes);
  }
  if (strokes.lines.empty() && strokes.ellipses.empty() && strokes.dots.empty() &&
      highlight.lines.empty() && highlight.ellipses.empty() && highlight.dots.empty()) {
    return;
  }
  painter.save();
  painter.resetTransform();
  painter.setRenderHint(QPainter::Antialiasing, false);
  DrawDots(painter, strokes.dots, kOutlineLight, highlight.dots);
  // Every dark edge first, so that no edge covers another outline's light line.
  strokes.DrawEdge(painter, QColor::fromRgb(kOutlineEdge), 1);
  highlight.DrawEdge(painter, QColor::fromRgb(kOutlineEdge), 1);
  highlight.DrawEdge(painter, QColor::fromRgb(kOutlineEdge), 2);
  strokes.Draw(painter, QColor::fromRgb(kOutlineLight));
  // The highlighted outline stands out three pixels wide.
  highlight.DrawEdge(painter, QColor::fromRgb(kOutlineHighlight), 1);
  highlight.Draw(painter, QColor::fromRgb(kOutlineHighlight));
  painter.restore();
}

}  // namespace vesk
