#pragma once

// The mission's geometry as the game sees it: the outline of every POLY statement in the oblique
// view, in map pixels, built from the mission document in one pass over its lines.
//
// A POLY statement `POLY "name",X,Y,Z,h,c,…` with the POINT `px,py` and RADIO `r` lines that
// follow it (up to the next POLY) is
// - a prism when c > 0 and at least one POINT line is there: its bottom ring runs through the
//   ground points (X + px, Y + py) at elevation Z, its top ring through the same points at Z + h
//   (the first c POINT lines, or all of them when there are fewer);
// - a cylinder when c = 0 and a RADIO line is there: ellipses of radii r and nearest(cos 50° · r)
//   around the ground point (X, Y) at Z (bottom) and Z + h (top).
// The rows follow ObliqueProjection's outline rule with the anchor at row nearest(cos 50° · Y):
// a corner at nearest(cos 50° · Y) + nearest(cos 50° · py − cos 40° · Z) on the bottom ring and
// nearest(cos 40° · h) higher on the top ring, the rows at which the creation window drew the
// figure its code was written from. A POLY whose pieces are no integers, or that is neither, has
// no outline. Every pixel of an outline has 32-bit coordinates, as every map pixel that can be
// shown: a figure reaching past them has no outline either.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/map_bounds.h"

namespace vesk {

struct MissionDocument;
class MissionLines;

// One POLY statement's outline.
struct PolyOutline {
  enum class Kind : uint8_t { kPrism, kCylinder };

  int32_t poly = 0;       // its POLY number
  int32_t file_line = 0;  // its line in the file, from 1, empty lines counted
  int32_t z = 0;
  int32_t h = 0;
  Kind kind = Kind::kPrism;
  // Prism: its corners in the geometry's point list, the bottom ring's `corners` points and then
  // the top ring's.
  uint32_t first_point = 0;
  uint32_t corners = 0;
  // Cylinder: the ellipses' centre x, the bottom and top centre y, and the radii.
  int32_t centre_x = 0;
  int32_t bottom_y = 0;
  int32_t top_y = 0;
  int32_t radius_x = 0;
  int32_t radius_y = 0;
  // Every pixel the outline touches lies inside. Its corners are 32-bit coordinates, its width
  // and height may not fit an int: sizes and tests are taken through MapBounds::Of.
  QRect bounds;
};

// A POLY statement's pieces, read by the mission reader's integer rules, and what follows it.
struct PolyFigure {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int32_t h = 0;
  int32_t corner_count = 0;
  std::vector<QPoint> points;  // the POINT lines, in order
  bool has_radius = false;
  int32_t radius = 0;  // the first RADIO line
};

// Reads pieces 2 to 6 of a POLY statement (X, Y, Z, h, c: the texts between its first six commas,
// the last one up to the end of the line when no comma follows it). False when one is no integer.
bool ReadPolyPieces(std::string_view line, PolyFigure& figure);
// A POINT line's two integers, a RADIO line's one; false for any other line or when one is no
// integer. A remark (";…") after the numbers is left out.
bool ReadPointLine(std::string_view line, QPoint& point);
bool ReadRadioLine(std::string_view line, int32_t& radius);

// The line of each of `doc`'s POLY statements, in POLY order.
std::vector<int32_t> PolyLines(const MissionDocument& doc);

class MissionGeometry {
 public:
  MissionGeometry() = default;
  // The outlines of `doc`'s POLY statements, in POLY order.
  explicit MissionGeometry(const MissionDocument& doc);
  // The same from the mission's lines and the line of each POLY statement in POLY order, which is
  // all the index reads of the document: what a build on another thread takes copies of.
  MissionGeometry(const MissionLines& lines, std::span<const int32_t> poly_lines);

  const std::vector<PolyOutline>& Outlines() const { return outlines_; }
  bool Empty() const { return outlines_.empty(); }
  // A prism's rings (empty for a cylinder).
  std::span<const QPoint> Bottom(const PolyOutline& outline) const;
  std::span<const QPoint> Top(const PolyOutline& outline) const;
  // The outline of POLY p, or null when it has none.
  const PolyOutline* OfPoly(int32_t p) const;
  // Every pixel of every outline lies inside; empty without outlines. As PolyOutline::bounds.
  QRect Bounds() const;

  // The outlines whose bounds meet `area`, in POLY order (indexes into Outlines()).
  std::vector<int32_t> OutlinesIn(const QRectF& area) const;
  // The outline with a line (ring, vertical edge or ellipse) nearest to `point`, no farther than
  // `reach` map pixels; among equally near ones the later POLY, which the game draws over the
  // earlier. -1 when there is none.
  int32_t OutlineAt(QPointF point, double reach) const;

  // Bytes of memory the index holds, for benchmarks.
  size_t MemoryBytes() const;

 private:
  // How far `point` lies from the outline's nearest line.
  double DistanceTo(const PolyOutline& outline, QPointF point) const;

  std::vector<PolyOutline> outlines_;
  std::vector<QPoint> points_;
  std::vector<int32_t> of_poly_;  // index into outlines_ per POLY number, -1 without one
  MapBounds bounds_;
};

// The outline of one figure, on its own (the index builds every outline this way).
// `first_point` is where its corners go in `points`. False when it is neither prism nor cylinder.
bool OutlineOf(const PolyFigure& figure, PolyOutline& outline, std::vector<QPoint>& points);

}  // namespace vesk
