// POLY values anywhere in the 32-bit range: an outline whose pixels all have 32-bit coordinates
// is kept where it lies, one reaching past them has none, and finding, pointing at and painting
// outlines takes any of them, at any zoom.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "formats/map_bounds.h"
#include "geometry/geometry_painting.h"
#include "geometry/mission_geometry.h"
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

// nearest(cos 40° · 2^31) and nearest(cos 40° · (2^31 − 1)), nearest(cos 50° · (2^31 − 1)) and
// nearest(cos 50° · 2^31).
constexpr int64_t kLiftMin = 1645067915;
constexpr int64_t kLiftMax = 1645067914;
constexpr int64_t kDepthMax = 1380375880;
constexpr int64_t kDepthMin = 1380375881;

struct RangeCase {
  const char* what;
  std::string lines;
  // The outline's bounds (left, top, right, bottom, the last two past its last pixel), or none.
  std::optional<MapBounds> bounds;
  QPoint corner = {};  // a map pixel its line runs through
};

TEST(OutlineRangeTest, OutlinesAtTheEndsOfTheRange) {
  const RangeCase cases[] = {
      {"a corner at the largest X",
       "POLY \"A\",1000000000,0,0,0,2,0\nPOINT 1147483647,0\nPOINT 1147483600,0\n",
       MapBounds{2147483600, 0, kShownEnd, 1},
       {INT_MAX, 0}},
      {"the smallest X",
       "POLY \"A\",-2147483648,0,0,0,2,0\nPOINT 0,0\nPOINT 10,0\n",
       MapBounds{INT_MIN, 0, INT_MIN + 11LL, 1},
       {INT_MIN, 0}},
      {"a corner one pixel past the largest X",
       "POLY \"A\",2147483647,0,0,0,2,0\nPOINT 0,0\n"
       "POINT 1,0\n",
       std::nullopt},
      {"one pixel before the smallest X", "POLY \"A\",-2147483648,0,0,0,1,0\nPOINT -1,0\n",
       std::nullopt},
      {"Y and py at the smallest and largest, Z at the largest",
       "POLY \"A\",0,-2147483648,2147483647,0,1,0\nPOINT 0,2147483647\n",
       MapBounds{0, -kLiftMin, 1, 1 - kLiftMin},
       {0, static_cast<int>(-kLiftMin)}},
      {"Y and py both at the largest: past the range",
       "POLY \"A\",0,2147483647,0,0,1,0\nPOINT 0,2147483647\n", std::nullopt},
      {"Z at the smallest and h at the largest: rings a whole range apart",
       "POLY \"A\",0,0,-2147483648,2147483647,2,0\nPOINT -2147483648,0\nPOINT 2147483647,0\n",
       MapBounds{INT_MIN, kLiftMin - kLiftMax, kShownEnd, kLiftMin + 1},
       {0, static_cast<int>(kLiftMin)}},
      {"Z and h at the largest: the top ring past the range",
       "POLY \"A\",0,0,2147483647,2147483647,1,0\nPOINT 0,0\n", std::nullopt},
      {"a cylinder of the largest radius",
       "POLY \"A\",0,0,0,0,0,0\nRADIO 2147483647\n",
       MapBounds{-INT_MAX, -kDepthMax, kShownEnd, kDepthMax + 1},
       {INT_MAX - 1, 0}},
      {"a cylinder at the smallest X", "POLY \"A\",-2147483648,0,0,0,0,0\nRADIO 1\n", std::nullopt},
      {"a cylinder lifted to the top of the range",
       "POLY \"A\",5,-2147483648,2147483647,2147483647,0,0\nRADIO 0\n", std::nullopt},
      {"a cylinder at the smallest Y",
       "POLY \"A\",5,-2147483648,0,0,0,0\nRADIO 0\n",
       MapBounds{5, -kDepthMin, 6, -kDepthMin + 1},
       {5, static_cast<int>(-kDepthMin)}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const MissionDocument doc = Indexed(c.lines);
    const MissionGeometry geometry(doc);
    const QRectF everywhere(-1e12, -1e12, 2e12, 2e12);
    if (!c.bounds) {
      EXPECT_TRUE(geometry.Empty());
      EXPECT_TRUE(geometry.OutlinesIn(everywhere).empty());
      continue;
    }
    ASSERT_EQ(geometry.Outlines().size(), 1u);
    const PolyOutline& outline = geometry.Outlines()[0];
    EXPECT_EQ(MapBounds::Of(outline.bounds), *c.bounds);
    EXPECT_EQ(MapBounds::Of(geometry.Bounds()), *c.bounds);
    EXPECT_EQ(geometry.OutlinesIn(everywhere), std::vector<int32_t>{0});
    EXPECT_EQ(geometry.OutlinesIn(QRectF(c.corner, QSizeF(1, 1))), std::vector<int32_t>{0});
    EXPECT_EQ(geometry.OutlineAt(QPointF(c.corner), 2), 0);
    EXPECT_EQ(geometry.OutlineAt(QPointF(-1e12, 1e12), 2), -1);
    EXPECT_EQ(geometry.OutlineAt(QPointF(1e12, -1e12), 1e13), 0);

    // Painted on a picture centred on the corner, at zooms from 1:256 to 6:1: a light line (or
    // dot) through the corner's pixel, with nothing painted far from it by a wrapped coordinate.
    for (const double zoom : {1.0 / 256, 1.0 / 3, 1.0, 2.0, 6.0}) {
      SCOPED_TRACE(zoom);
      QImage image(64, 64, QImage::Format_RGB32);
      image.fill(Qt::white);
      const QPointF centre(c.corner.x() + 0.5, c.corner.y() + 0.5);
      QTransform world;
      world.translate(32 - centre.x() * zoom, 32 - centre.y() * zoom);
      world.scale(zoom, zoom);
      {
        QPainter painter(&image);
        painter.setWorldTransform(world);
        PaintGeometry(painter, geometry, world.inverted().mapRect(QRectF(image.rect())));
      }
      bool light_near = false;
      for (int y = 30; y <= 33; ++y) {
        for (int x = 30; x <= 33; ++x) light_near |= image.pixel(x, y) == kOutlineLight;
      }
      EXPECT_TRUE(light_near);
    }
  }
}

}  // namespace
}  // namespace vesk
