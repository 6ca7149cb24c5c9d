/*
 * Checks the outlines computed from a mission's POLY, POINT and RADIO lines, and how they are
 * found and painted. Each test turns text into an indexed MissionDocument, builds a
 * MissionGeometry from it and queries that. Y, point y and the radius are scaled by cos 50° and
 * count down the map; Z and the height are scaled by cos 40° and count up. A prism's rings are
 * fetched from the geometry with Bottom and Top, while a cylinder's numbers stand in the outline
 * itself.
 */
#include "geometry/mission_geometry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "geometry/geometry_painting.h"
#include "mission/mission_document.h"
#include "mission/mission_lines.h"

namespace vesk {
namespace {

MissionDocument Indexed(std::string text) {
  MissionDocument doc;
  doc.lines = SplitMissionLines(std::move(text));
  IndexMission(doc);
  return doc;
}

// A span has no equality operator, so rings are copied into vectors for comparing.
std::vector<QPoint> Points(std::span<const QPoint> ring) { return {ring.begin(), ring.end()}; }

// One figure's statement and the lines after it → its outline (none when `expect_outline` is
// false). Rings are given as (x, y) map pixels; a cylinder by its centre, centre ys and radii.
struct Case {
  const char* what;
  std::string lines;
  bool expect_outline;
  // The defaults from here on let a case without an outline stop after its flag.
  PolyOutline::Kind kind = PolyOutline::Kind::kPrism;
  std::vector<QPoint> bottom = {};
  std::vector<QPoint> top = {};
  std::array<int32_t, 5> cylinder = {};  // centre x, bottom y, top y, radius x, radius y
};

TEST(MissionGeometryTest, PolyLinesGiveTheirOutlines) {
  // Each value is rounded before it is added. In the case with fewer POINT lines, Y 7 gives
  // 4.4995, rounded to 4, and point y 1 and 2 give 0.64 and 1.29, both rounded to 1, so both
  // corners lie at 5; rounding the sum 7 + 2 once would give 6 for the second. The height 3 gives
  // 2.30, rounded to 2, which puts the top ring at 3.
  const Case cases[] = {
      {"prism with a remark after the statement",
       "POLY \"HOUSE1\",120,340,10,40,4,2 ;!\nPOINT 0,0\nPOINT 40,0\nPOINT 40,30\nPOINT 0,30\n"
       "EXTRAINFO 0,0,0,0,0,0,0,0\nTILE 1, 2, 3, 4, 0, 0, 0, \"A.BMP\",\"   \"\n",
       true, PolyOutline::Kind::kPrism,
       {{120, 211}, {160, 211}, {160, 231}, {120, 231}},
       {{120, 180}, {160, 180}, {160, 200}, {120, 200}}},
      {"hexadecimal fields, a signed one among them",
       "POLY \"H\",$10,0x20,X5,-$3,2,0\nPOINT $A,0x10\nPOINT 0,0\n", true,
       PolyOutline::Kind::kPrism, {{26, 27}, {16, 17}}, {{26, 29}, {16, 19}}},
      {"a comma in the name shifts the pieces: X is no integer",
       "POLY \"A,B\",1,2,3,4,5\nPOINT 0,0\n", false},
      {"corner count without POINT lines", "POLY \"C\",0,0,0,0,4,0\nEXTRAINFO 0\n", false},
      {"fewer POINT lines than corners: those there are",
       "POLY \"F\",0,7,0,3,4,0\nPOINT 1,1\nPOINT 2,2\n", true, PolyOutline::Kind::kPrism,
       {{1, 5}, {2, 5}}, {{1, 3}, {2, 3}}},
      {"more POINT lines than corners: the first ones",
       "POLY \"M\",0,0,0,1,2,0\nPOINT 0,10\nPOINT 5,20\nPOINT 9,30\n", true,
       PolyOutline::Kind::kPrism, {{0, 6}, {5, 13}}, {{0, 5}, {5, 12}}},
      {"RADIO with corners and no POINT line", "POLY \"R\",0,0,0,0,3,0\nRADIO 10\n", false},
      {"RADIO with corners and POINT lines: a prism",
       "POLY \"R\",0,0,0,0,1,0\nRADIO 10\nPOINT 4,0\n", true, PolyOutline::Kind::kPrism,
       {{4, 0}}, {{4, 0}}},
      {"cylinder at negative coordinates, remarks between",
       "POLY \"N\",-100,-200,-5,10,0,1\n; the lake\nRADIO 20 ;r\n", true,
       PolyOutline::Kind::kCylinder, {}, {}, {-100, -125, -133, 20, 13}},
      {"cylinder without RADIO", "POLY \"Z\",0,0,0,0,0,0\nPOINT 1,1\n", false},
      {"corner count that ends the line, POINT with a remark",
       "POLY \"E\",0,7,0,3,2\nPOINT 1,1 ;a\nPOINT 2,2\n", true, PolyOutline::Kind::kPrism,
       {{1, 5}, {2, 5}}, {{1, 3}, {2, 3}}},
      {"a blank before a comma is no integer", "POLY \"B\",0 ,0,0,0,1,0\nPOINT 0,0\n", false},
      {"POINT lines that are no integers are left out",
       "POLY \"P\",0,7,0,3,2,0\nPOINT 1,x\nPOINTS 5,5\nPOINT 1,1\nPOINT 2,2\n", true,
       PolyOutline::Kind::kPrism, {{1, 5}, {2, 5}}, {{1, 3}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MissionDocument doc = Indexed(c.lines);
    const MissionGeometry geometry(doc);
    ASSERT_EQ(geometry.Outlines().size(), c.expect_outline ? 1u : 0u);
    EXPECT_EQ(geometry.OfPoly(0) != nullptr, c.expect_outline);
    if (!c.expect_outline) continue;
    const PolyOutline& outline = geometry.Outlines()[0];
    EXPECT_EQ(outline.kind, c.kind);
    EXPECT_EQ(outline.file_line, 1);
    if (c.kind == PolyOutline::Kind::kPrism) {
      EXPECT_EQ(Points(geometry.Bottom(outline)), c.bottom);
      EXPECT_EQ(Points(geometry.Top(outline)), c.top);
    } else {
      // For the cylinder at negative coordinates, Y -200 gives -129 and Z -5 gives -4, so the
      // bottom is at -129 + 4 = -125. The height 10 lifts the top by 8 to -133, and the radius 20
      // becomes 13 in y.
      EXPECT_EQ((std::array<int32_t, 5>{outline.centre_x, outline.bottom_y, outline.top_y,
                                        outline.radius_x, outline.radius_y}),
                c.cylinder);
      EXPECT_TRUE(geometry.Bottom(outline).empty());
    }
  }
}

TEST(MissionGeometryTest, KnowsEachPolysLineInTheFileAndItsBounds) {
  // Empty lines count in the file; a POLY without outline keeps its number for the next ones.
  const MissionDocument doc = Indexed(
      "\r\n; remark\r\n\r\n   \r\nPOLY \"A\",0,0,0,0,0,0\r\nRADIO 4\r\n\r\nPOLY \"B\",x\r\n"
      "POLY \"C\",10,0,0,0,2,0\r\nPOINT 0,0\r\nPOINT 5,0\r\n");
  const MissionGeometry geometry(doc);
  ASSERT_EQ(geometry.Outlines().size(), 2u);
  EXPECT_EQ(geometry.Outlines()[0].poly, 0);
  // Figures are numbered from 0 but lines from 1: four lines, blank ones included, stand before
  // this POLY.
  EXPECT_EQ(geometry.Outlines()[0].file_line, 5);
  // The second POLY has no integer X and so no outline, yet the third keeps number 2 although its
  // outline is the second in the list.
  EXPECT_EQ(geometry.OfPoly(1), nullptr);
  ASSERT_NE(geometry.OfPoly(2), nullptr);
  EXPECT_EQ(geometry.OfPoly(2)->file_line, 9);
  // The radius 4 gives 2.57 in y, rounded to 3. A QRect built from two points includes both.
  EXPECT_EQ(geometry.Outlines()[0].bounds, QRect(QPoint(-4, -3), QPoint(4, 3)));
  EXPECT_EQ(geometry.Bounds(), QRect(QPoint(-4, -3), QPoint(15, 3)));
  EXPECT_EQ(geometry.OfPoly(3), nullptr);
  EXPECT_EQ(geometry.OfPoly(-1), nullptr);
}

TEST(MissionGeometryTest, FindsTheOutlineNearAPoint) {
  // A box from (0, 0) to (40, 19) on the ground, 20 high; a cylinder to its right.
  const MissionDocument doc = Indexed(
      "POLY \"BOX\",0,0,0,26,4,0\nPOINT 0,0\nPOINT 40,0\nPOINT 40,30\nPOINT 0,30\n"
      "POLY \"WELL\",100,0,0,0,0,0\nRADIO 10\n");
  const MissionGeometry geometry(doc);
  ASSERT_EQ(geometry.Outlines().size(), 2u);
  // The reach is a distance in map pixels to the nearest line: (113, 0) is 3 away from the
  // ellipse's end at x = 110, so a reach of 2 misses it and 4 finds it. -1 means no outline.
  const struct {
    QPointF point;
    double reach;
    int32_t expected;
  } cases[] = {
      {{20, 19}, 1, 0},    // on the bottom ring's near edge
      {{20, -1}, 1, 0},    // on the top ring's far edge (y = -20 + 19)
      {{40, 10}, 1, 0},    // on a vertical edge
      {{20, 10}, 3, -1},   // inside, away from every line
      {{110, 0}, 1, 1},    // on the cylinder's ellipse
      {{100, 0}, 3, -1},   // its centre
      {{113, 0}, 2, -1},   // too far out
      {{113, 0}, 4, 1},    // near enough
  };
  for (const auto& c : cases) {
    EXPECT_EQ(geometry.OutlineAt(c.point, c.reach), c.expected)
        << c.point.x() << "," << c.point.y() << " reach " << c.reach;
  }
  // This rectangle touches only the left end of the ellipse, as the box ends at x = 40; the wider
  // one below meets both figures.
  EXPECT_EQ(geometry.OutlinesIn(QRectF(90, -5, 5, 5)), std::vector<int32_t>{1});
  EXPECT_EQ(geometry.OutlinesIn(QRectF(0, 0, 200, 5)), (std::vector<int32_t>{0, 1}));
}

TEST(MissionGeometryTest, PaintsLightLinesWithDarkEdgesAndDotsWhenTiny) {
  // Y 4 gives 2.57, rounded to 3, and without a height both rings fall on the line from (2, 3) to
  // (12, 3).
  const MissionDocument doc =
      Indexed("POLY \"BOX\",2,4,0,0,2,0\nPOINT 0,0\nPOINT 10,0\n");  // a flat line at y = 3
  const MissionGeometry geometry(doc);
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The block destroys the painter, so painting has ended before pixels are read.
    QPainter painter(&image);
    PaintGeometry(painter, geometry, QRectF(image.rect()));
  }
  // x = 6 is away from both ends of the line, so this column shows its cross-section: light in the
  // middle, one dark pixel on each side, background beyond.
  EXPECT_EQ(image.pixel(6, 3), kOutlineLight);
  EXPECT_EQ(image.pixel(6, 2), kOutlineEdge);
  EXPECT_EQ(image.pixel(6, 4), kOutlineEdge);
  EXPECT_EQ(image.pixel(6, 6), QColor(Qt::white).rgb());

  // Zoomed out 1:8 the figure is a dot in the light colour.
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    // At this scale the 10 pixels of the figure shrink to 1.25 and its start (2, 3) lands in pixel
    // (0, 0).
    painter.scale(0.125, 0.125);
    // The last argument picks figure 0, for which kOutlineHighlight is expected in place of
    // kOutlineLight.
    PaintGeometry(painter, geometry, QRectF(0, 0, 128, 64), 0);
  }
  EXPECT_EQ(image.pixel(0, 0), kOutlineHighlight);
}

}  // namespace
}  // namespace vesk
