#include "geometry/mission_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/map_bounds.h"
#include "geometry/projection.h"
#include "mission/mission_document.h"
#include "mission/mission_text.h"

namespace vesk {
namespace {

// Whether map coordinates can be shown: ones with 32-bit values (see kShownBegin). Asked of every
// corner, in one compare.
bool Shown(int64_t value) { return static_cast<uint64_t>(value - kShownBegin) <= UINT32_MAX; }
bool Shown(int64_t x, int64_t y) {
  return (static_cast<uint64_t>(x - kShownBegin) | static_cast<uint64_t>(y - kShownBegin)) <=
         UINT32_MAX;
}

// The text up to the next comma, and what follows that comma with its leading blanks trimmed; the
// whole text and nothing when there is no comma.
std::string_view TakePiece(std::string_view& rest, bool& had_comma) {
  const size_t comma = rest.find(',');
  had_comma = comma != std::string_view::npos;
  // Without a comma, find gives npos, and substr(0, npos) is the whole text.
  const std::string_view piece = rest.substr(0, comma);
  rest = had_comma ? rest.substr(comma + 1) : std::string_view();
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  return piece;
}

// A number that ends its line: a remark after it and the blanks before that are left out.
std::string_view LastNumber(std::string_view text) {
  if (const size_t remark = text.find(';'); remark != std::string_view::npos) {
    text = text.substr(0, remark);
  }
  return TrimView(text);
}

// The fields after a keyword that must stand alone at the start of the trimmed line.
bool AfterKeyword(std::string_view line, std::string_view keyword, std::string_view& rest) {
  line = TrimView(line);
  // "POINTS 1,2" is refused because an S follows the keyword, and a bare "POINT" because nothing
  // does; the size test must come before the character after the keyword is read.
  if (!line.starts_with(keyword) || line.size() == keyword.size() ||
      !IsBlank(line[keyword.size()])) {
    return false;
  }
  rest = TrimView(line.substr(keyword.size()));
  return true;
}

// Projects p onto the line through a and b and clamps to the ends. From (0,0) to (10,0) with p at
// (13,4), t is 1.3, clamped to 1, and the distance is 5. A segment of no length takes t = 0, the
// distance to a, instead of dividing by zero.
double SegmentDistance(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length2 = QPointF::dotProduct(ab, ab);
  double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF d = p - (a + t * ab);
  return std::hypot(d.x(), d.y());
}

double EllipseDistance(QPointF p, QPointF centre, double rx, double ry) {
  // With a radius of 0 the ellipse is flat, a segment along the other axis, and the divisions
  // below would fail.
  if (rx <= 0 || ry <= 0) {
    return SegmentDistance(p, centre - QPointF(rx, ry), centre + QPointF(rx, ry));
  }
  const QPointF d = p - centre;
  // k is 1 on the ellipse, less inside and more outside. For radii 10 and 5 and a point 20 to the
  // right of the centre, k is 2 and the result 20 * (1 - 1/2) = 10. The centre itself has no ray,
  // so it takes the smaller radius.
  const double k = std::hypot(d.x() / rx, d.y() / ry);
  if (k == 0) return std::min(rx, ry);
  // Along the ray from the centre, the point where it crosses the ellipse: close to the nearest
  // point for the ellipses of the game's view, which are never very flat.
  return std::hypot(d.x(), d.y()) * std::abs(1 - 1 / k);
}

}  // namespace

std::vector<int32_t> PolyLines(const MissionDocument& doc) {
  std::vector<int32_t> lines;
  lines.reserve(doc.polys.size());
  for (const auto& poly : doc.polys) lines.push_back(poly.line);
  return lines;
}

// Reads x, y, z, h and the corner count, in that order, after the first comma. The keyword is not
// checked, so the caller must know that this is a POLY line. On false some fields may already be
// overwritten, and the figure must not be used. Only the count may end the line; if a comma
// follows it, the rest is not read.
bool ReadPolyPieces(std::string_view line, PolyFigure& figure) {
  std::string_view rest = TrimView(line);
  bool had_comma = false;
  TakePiece(rest, had_comma);  // the keyword and the name
  if (!had_comma) return false;
  int32_t* const fields[] = {&figure.x, &figure.y, &figure.z, &figure.h, &figure.corner_count};
  for (size_t i = 0; i < std::size(fields); ++i) {
    std::string_view piece = TakePiece(rest, had_comma);
    const bool last = i + 1 == std::size(fields);
    if (!had_comma) {
      if (!last) return false;
      piece = LastNumber(piece);
    }
    if (!TryStrToInt(piece, *fields[i])) return false;
  }
  return true;
}

// The point is written only when both numbers were read: "POINT 10, -5 ; corner" gives (10, -5).
bool ReadPointLine(std::string_view line, QPoint& point) {
  std::string_view rest;
  if (!AfterKeyword(line, "POINT", rest)) return false;
  bool had_comma = false;
  const std::string_view x = TakePiece(rest, had_comma);
  int32_t px = 0;
  int32_t py = 0;
  if (!had_comma || !TryStrToInt(x, px) || !TryStrToInt(LastNumber(rest), py)) return false;
  point = QPoint(px, py);
  return true;
}

bool ReadRadioLine(std::string_view line, int32_t& radius) {
  std::string_view rest;
  return AfterKeyword(line, "RADIO", rest) && TryStrToInt(LastNumber(rest), radius);
}

bool OutlineOf(const PolyFigure& figure, PolyOutline& outline, std::vector<QPoint>& points) {
  using P = ObliqueProjection;
  // Sums of the figure's values reach past the 32-bit range: they are taken in 64 bits, and an
  // outline with a pixel that cannot be shown has none.
  const int64_t top_elevation = int64_t{figure.z} + figure.h;
  outline.z = figure.z;
  outline.h = figure.h;
  if (figure.corner_count > 0 && !figure.points.empty()) {
    outline.kind = PolyOutline::Kind::kPrism;
    const size_t corners =
        std::min(figure.points.size(), static_cast<size_t>(figure.corner_count));
    const size_t first = points.size();
    outline.first_point = static_cast<uint32_t>(first);
    outline.corners = static_cast<uint32_t>(corners);
    const int64_t anchor = P::AnchorRow(figure.y);
    for (const bool top : {false, true}) {
      for (size_t i = 0; i < corners; ++i) {
        const QPoint& offset = figure.points[i];
        int64_t row = P::BottomRingRow(anchor, offset.y(), figure.z);
        if (top) row = P::TopRingRow(row, figure.h);
        const int64_t x = int64_t{figure.x} + offset.x();
        if (!Shown(x, row)) [[unlikely]] {
          points.resize(first);
          return false;
        }
        points.emplace_back(static_cast<int>(x), static_cast<int>(row));
      }
    }
    const auto ring = std::span<const QPoint>(points).subspan(first, 2 * corners);
    const auto [left, right] = std::minmax_element(
        ring.begin(), ring.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    const auto [up, down] = std::minmax_element(
        ring.begin(), ring.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    outline.bounds = QRect(QPoint(left->x(), up->y()), QPoint(right->x(), down->y()));
    return true;
  }
  if (figure.corner_count == 0 && figure.has_radius && figure.radius >= 0) {
    outline.kind = PolyOutline::Kind::kCylinder;
    const int64_t anchor = P::AnchorRow(figure.y);
    const int64_t bottom = P::EllipseRow(anchor, figure.z);
    const int64_t top = P::EllipseRow(anchor, top_elevation);
    const int64_t radius_y = NearestEven(P::PixelsOfDepth(figure.radius));
    const int64_t left = int64_t{figure.x} - figure.radius;
    const int64_t right = int64_t{figure.x} + figure.radius;
    const int64_t high = std::min(bottom, top) - radius_y;
    const int64_t low = std::max(bottom, top) + radius_y;
    if (!Shown(left) || !Shown(right) || !Shown(high) || !Shown(low)) return false;
    outline.centre_x = figure.x;
    outline.bottom_y = static_cast<int32_t>(bottom);
    outline.top_y = static_cast<int32_t>(top);
    outline.radius_x = figure.radius;
    outline.radius_y = static_cast<int32_t>(radius_y);
    outline.bounds = QRect(QPoint(static_cast<int>(left), static_cast<int>(high)),
                           QPoint(static_cast<int>(right), static_cast<int>(low)));
    return true;
  }
  return false;
}

MissionGeometry::MissionGeometry(const MissionDocument& doc)
    : MissionGeometry(doc.lines, PolyLines(doc)) {}

MissionGeometry::MissionGeometry(const MissionLines& lines, std::span<const int32_t> poly_lines) {
  const int32_t poly_count = static_cast<int32_t>(poly_lines.size());
  of_poly_.assign(poly_count, -1);
  outlines_.reserve(poly_count);
  PolyFigure figure;
  const int32_t line_count = static_cast<int32_t>(lines.size());
  // Each POINT line of a figure gives at most a corner of its bottom ring and one of its top: the
  // points are given their room once, instead of growing by doubling to a peak of about twice
  // their size (a million-tile mission has tens of megabytes of them).
  size_t point_lines = 0;
  for (int32_t j = poly_count > 0 ? poly_lines[0] + 1 : line_count; j < line_count; ++j) {
    if (lines[j].starts_with("POINT")) ++point_lines;
  }
  points_.reserve(2 * point_lines);
  for (int32_t p = 0; p < poly_count; ++p) {
    const int32_t first = poly_lines[p];
    const int32_t end = p + 1 < poly_count ? poly_lines[p + 1] : line_count;
    figure.points.clear();
    figure.has_radius = false;
    if (!ReadPolyPieces(lines[first], figure)) continue;
    for (int32_t j = first + 1; j < end; ++j) {
      const std::string_view line = lines[j];
      // Most lines are TILE statements: told apart by their first letter before anything is read.
      const char initial = line.empty() ? '\0' : line.front();
      QPoint point;
      if (initial == 'P' && ReadPointLine(line, point)) {
        figure.points.push_back(point);
      } else if (initial == 'R' && !figure.has_radius &&
                 ReadRadioLine(line, figure.radius)) {
        figure.has_radius = true;
      }
    }
    PolyOutline outline;
    if (!OutlineOf(figure, outline, points_)) continue;
    outline.poly = p;
    outline.file_line = static_cast<int32_t>(lines.FileLineNumber(first));
    of_poly_[p] = static_cast<int32_t>(outlines_.size());
    bounds_ = bounds_.United(MapBounds::Of(outline.bounds));
    outlines_.push_back(outline);
  }
  outlines_.shrink_to_fit();
  // Figures whose corners are fewer than their POINT lines leave some room: given back when it is
  // worth the copy.
  if (points_.capacity() - points_.size() > points_.size() / 8) points_.shrink_to_fit();
}

std::span<const QPoint> MissionGeometry::Bottom(const PolyOutline& outline) const {
  if (outline.kind != PolyOutline::Kind::kPrism) return {};
  return std::span<const QPoint>(points_).subspan(outline.first_point, outline.corners);
}

std::span<const QPoint> MissionGeometry::Top(const PolyOutline& outline) const {
  if (outline.kind != PolyOutline::Kind::kPrism) return {};
  // With first_point 8 and 4 corners, the bottom ring is points 8 to 11 and the top ring 12 to 15.
  return std::span<const QPoint>(points_).subspan(outline.first_point + outline.corners,
                                                  outline.corners);
}

const PolyOutline* MissionGeometry::OfPoly(int32_t p) const {
  if (p < 0 || static_cast<size_t>(p) >= of_poly_.size() || of_poly_[p] < 0) return nullptr;
  return &outlines_[of_poly_[p]];
}

QRect MissionGeometry::Bounds() const {
  // From its corners: every pixel of an outline has 32-bit coordinates, its width may not.
  if (bounds_.IsEmpty()) return {};
  return QRect(QPoint(static_cast<int>(bounds_.left), static_cast<int>(bounds_.top)),
               QPoint(static_cast<int>(bounds_.right - 1), static_cast<int>(bounds_.bottom - 1)));
}

std::vector<int32_t> MissionGeometry::OutlinesIn(const QRectF& area) const {
  std::vector<int32_t> found;
  const MapBounds cover = MapBounds::Covering(area);
  for (size_t i = 0; i < outlines_.size(); ++i) {
    if (MapBounds::Of(outlines_[i].bounds).Intersects(cover)) {
      found.push_back(static_cast<int32_t>(i));
    }
  }
  return found;
}

// Measures to the lines, not the surface, so a point in the middle of a large figure is not at
// distance 0.
double MissionGeometry::DistanceTo(const PolyOutline& outline, QPointF point) const {
  if (outline.kind == PolyOutline::Kind::kCylinder) {
    const double cx = outline.centre_x;
    const double rx = outline.radius_x;
    const double ry = outline.radius_y;
    return std::min({EllipseDistance(point, QPointF(cx, outline.bottom_y), rx, ry),
                     EllipseDistance(point, QPointF(cx, outline.top_y), rx, ry),
                     SegmentDistance(point, QPointF(cx - rx, outline.bottom_y),
                                     QPointF(cx - rx, outline.top_y)),
                     SegmentDistance(point, QPointF(cx + rx, outline.bottom_y),
                                     QPointF(cx + rx, outline.top_y))});
  }
  const std::span<const QPoint> bottom = Bottom(outline);
  const std::span<const QPoint> top = Top(outline);
  double nearest = std::numeric_limits<double>::infinity();
  const size_t n = bottom.size();
  for (size_t i = 0; i < n; ++i) {
    // Wraps around, so the last corner joins the first and closes the ring.
    const size_t next = (i + 1) % n;
    nearest = std::min({nearest, SegmentDistance(point, bottom[i], bottom[next]),
                        SegmentDistance(point, top[i], top[next]),
                        SegmentDistance(point, bottom[i], top[i])});
  }
  return nearest;
}

int32_t MissionGeometry::OutlineAt(QPointF point, double reach) const {
  int32_t best = -1;
  double best_distance = reach;
  // In real numbers: the point and the reach may lie anywhere, the bounds at the range's ends.
  const double slack = std::ceil(reach) + 1;
  const double x = std::floor(point.x());
  const double y = std::floor(point.y());
  for (size_t i = 0; i < outlines_.size(); ++i) {
    const MapBounds bounds = MapBounds::Of(outlines_[i].bounds);
    if (x < static_cast<double>(bounds.left) - slack ||
        x >= static_cast<double>(bounds.right) + slack ||
        y < static_cast<double>(bounds.top) - slack ||
        y >= static_cast<double>(bounds.bottom) + slack) {
      continue;
    }
    const double distance = DistanceTo(outlines_[i], point);
    if (distance <= best_distance) {
      best_distance = distance;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

size_t MissionGeometry::MemoryBytes() const {
  // Capacities, not sizes, since reserved room takes memory too.
  return outlines_.capacity() * sizeof(PolyOutline) + points_.capacity() * sizeof(QPoint) +
         of_poly_.capacity() * sizeof(int32_t);
}

}  // namespace vesk
