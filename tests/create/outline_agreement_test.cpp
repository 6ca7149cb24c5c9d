// A figure built in the object creation window, written as mission code and opened on the map, is
// outlined on the map at the pixels where the creation window drew it over the sketch.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "create/figure.h"
#include "create/figure_geometry.h"
#include "create/object_code.h"
#include "geometry/geometry_painting.h"
#include "geometry/mission_geometry.h"
#include "geometry/projection.h"
#include "mission/mission_document.h"
#include "mission/mission_lines.h"

namespace vesk {
namespace {

// A figure as the user leaves it: its base handle's surface corner, its corners' offsets from the
// base (pixels; read back to depth units as a drag does), its elevation and height, or a radius.
struct Placed {
  QPoint base;
  std::vector<QPoint> corners;  // surface offsets of the corner handles from the base handle
  int32_t z = 0;
  int32_t height = 0;
  int32_t radius = -1;  // a cylinder when 0 or more
};

// The sketch's corner on the surface: the map's (0, 0).
constexpr QPoint kSketch(37, 23);

std::vector<Figure> Build(const std::vector<Placed>& placed) {
  std::vector<Figure> figures;
  const QPoint reference = placed.front().base;
  for (size_t f = 0; f < placed.size(); ++f) {
    const Placed& p = placed[f];
    Figure figure = NewFigure(FigureKind::kOrdinary, "F" + std::to_string(f));
    SetPointCount(figure, static_cast<int>(p.corners.size()));
    ReadBackFigure(figure, -1, p.base, reference,
                   [&](int n) -> std::optional<QPoint> { return p.base + p.corners[n - 1]; });
    figure.z = p.z;
    figure.height = p.height;
    figure.is_cylinder = p.radius >= 0;
    figure.radius = std::max(0, p.radius);
    figures.push_back(std::move(figure));
  }
  return figures;
}

MissionDocument CodeOf(const std::vector<Figure>& figures, QPoint reference) {
  ObjectCodeInput input;
  input.figures = &figures;
  input.sketch_loaded = true;
  input.sketch = kSketch;
  input.reference_handle = reference;
  input.scale_text = "1";
  input.item_rect = [](const QString&) { return std::optional<QRect>(); };
  const auto written = WriteObjectCode(input);
  std::string text;
  for (const std::string& line : std::get<std::vector<std::string>>(written)) {
    text += line + "\r\n";
  }
  MissionDocument doc;
  doc.lines = SplitMissionLines(std::move(text));
  IndexMission(doc);
  return doc;
}

struct Agreement {
  int differing = 0;      // figures outlined elsewhere than drawn
  int anchor_missed = 0;  // figures whose POLY's Y places the anchor a row off
};

// Compares each figure's map outline with the creation window's drawing, moved to map pixels.
// The POLY's Y holds the anchor in depth units; for a figure whose base handle is not the
// reference handle it is rounded twice (the base's offset, then the sum) and can put the anchor a
// row off: then the whole outline is expected that row off too, and the miss is counted.
Agreement Compare(const std::vector<Placed>& placed) {
  const std::vector<Figure> figures = Build(placed);
  const MissionDocument doc = CodeOf(figures, placed.front().base);
  const MissionGeometry geometry(doc);
  Agreement agreement;
  for (size_t f = 0; f < figures.size(); ++f) {
    const FigureOutline drawn = OutlineOf(figures[f], placed[f].base);
    const PolyOutline* outline = geometry.OfPoly(static_cast<int32_t>(f));
    PolyFigure read;
    if (outline == nullptr || !ReadPolyPieces(doc.lines[doc.polys[f].line], read)) {
      ADD_FAILURE() << "figure " << f << " has no outline on the map";
      ++agreement.differing;
      continue;
    }
    const int32_t anchor_row = placed[f].base.y() + 5 - kSketch.y();
    const int32_t missed = ObliqueProjection::AnchorRow(read.y) - anchor_row;
    EXPECT_LE(std::abs(missed), 1) << "figure " << f;
    if (missed != 0) ++agreement.anchor_missed;
    const QPoint shift = kSketch - QPoint(0, missed);
    std::vector<QPoint> expected;
    std::vector<QPoint> got;
    if (figures[f].is_cylinder) {
      // Ellipse boxes from (L − R, T − ry − z) on the surface: their centres (L, T − z).
      const int32_t r = figures[f].radius;
      const int32_t ry = outline->radius_y;
      for (const QRect& box : drawn.ellipses) {
        expected.push_back(QPoint(box.x() + r, box.y() + ry) - shift);
      }
      got = {{outline->centre_x, outline->bottom_y}, {outline->centre_x, outline->top_y}};
      EXPECT_EQ(drawn.ellipses[0].height(), 2 * ry) << "figure " << f;
    } else {
      for (const QPolygon& ring : drawn.rings) {
        for (int i = 0; i + 1 < ring.size(); ++i) expected.push_back(ring[i] - shift);
      }
      for (const auto ring : {geometry.Bottom(*outline), geometry.Top(*outline)}) {
        got.insert(got.end(), ring.begin(), ring.end());
      }
    }
    if (got != expected) {
      ++agreement.differing;
      std::string text;
      for (size_t i = 0; i < got.size() && i < expected.size(); ++i) {
        text += " (" + std::to_string(got[i].x()) + "," + std::to_string(got[i].y()) + " vs " +
                std::to_string(expected[i].x()) + "," + std::to_string(expected[i].y()) + ")";
      }
      ADD_FAILURE() << "figure " << f << ", map vs creation window:" << text;
    }
  }
  return agreement;
}

TEST(OutlineAgreementTest, TheMapOutlinesAFigureWhereTheCreationWindowDrewIt) {
  // Figures whose corner, elevation and height fractions fall where rounding the sum once and
  // rounding the anchor and the lift apart part ways.
  const std::vector<Placed> placed = {
      {{150, 160}, {{8, 8}, {16, 16}, {24, 24}, {32, 32}}, 0, 40},
      {{150, 160}, {{3, 1}, {9, 2}, {-4, 5}}, 7, 13},
      {{201, 97}, {{0, 0}, {10, -3}, {20, 7}}, 3, 5},
      {{120, 40}, {{5, 11}, {-6, 17}, {2, -9}}, -11, 29},
      {{64, 301}, {{1, 1}, {2, 3}, {4, 9}, {7, 4}}, 15, 2},
      {{90, 90}, {}, 5, 9, 20},
      {{333, 222}, {}, 13, 17, 31},
      {{150, 161}, {{3, 3}}, 1, 1},
  };
  const Agreement agreement = Compare(placed);
  EXPECT_EQ(agreement.differing, 0);
  EXPECT_EQ(agreement.anchor_missed, 0);
}

// Painted at 1:1, the map's outline covers every pixel the creation window painted red for the
// figure (the map adds the vertical edges, and draws a bottom ellipse whole where the creation
// window's top ellipse hides part of it).
TEST(OutlineAgreementTest, TheMapPaintsAFiguresLinesOnThePixelsTheCreationWindowPainted) {
  const std::vector<Placed> placed = {
      {{150, 160}, {{8, 8}, {16, 16}, {24, 24}, {32, 32}}, 0, 40},
      {{150, 160}, {{3, 1}, {45, 12}, {29, 44}, {-15, 25}}, 7, 30},
      {{120, 100}, {}, 10, 20, 20},
      {{90, 130}, {}, -5, 3, 31},
      {{200, 50}, {}, 0, 0, 6},
  };
  for (size_t f = 0; f < placed.size(); ++f) {
    SCOPED_TRACE("figure " + std::to_string(f));
    const std::vector<Figure> figures = Build({placed[f]});
    QImage drawn(400, 400, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
      QPainter painter(&drawn);
      PaintOutlines(painter, {OutlineOf(figures[0], placed[f].base)});
    }
    const MissionGeometry geometry(CodeOf(figures, placed[f].base));
    QImage map(400, 400, QImage::Format_RGB32);
    map.fill(Qt::white);
    {
      QPainter painter(&map);
      painter.translate(kSketch);  // the sketch's corner is the map's (0, 0)
      PaintGeometry(painter, geometry, QRectF(-kSketch, QSizeF(map.size())));
    }
    int red = 0;
    int uncovered = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        if (drawn.pixel(x, y) != qRgb(255, 0, 0)) continue;
        ++red;
        if (map.pixel(x, y) != kOutlineLight) ++uncovered;
      }
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(uncovered, 0) << "of " << red << " red pixels";
  }
}

TEST(OutlineAgreementTest, RandomFiguresAreOutlinedWhereTheyWereDrawn) {
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> position(-400, 1200);
  std::uniform_int_distribution<int> offset(-80, 80);
  std::uniform_int_distribution<int> lift(-60, 200);
  std::uniform_int_distribution<int> count(0, 6);
  const auto figure = [&] {
    Placed p;
    p.base = QPoint(position(random), position(random));
    const int corners = count(random);
    for (int i = 0; i < corners; ++i) p.corners.emplace_back(offset(random), offset(random));
    p.z = lift(random);
    p.height = std::abs(lift(random));
    if (corners == 0) p.radius = std::abs(offset(random));
    return p;
  };
  // One figure an object: its base handle is the reference handle, and its anchor is exact.
  Agreement alone;
  for (int round = 0; round < 1500; ++round) {
    const Agreement one = Compare({figure()});
    alone.differing += one.differing;
    alone.anchor_missed += one.anchor_missed;
  }
  EXPECT_EQ(alone.differing, 0) << "of 1500 figures";
  EXPECT_EQ(alone.anchor_missed, 0);
  // Fifteen figures an object: every outline lies where it was drawn, relative to its anchor.
  Agreement many;
  for (int round = 0; round < 100; ++round) {
    std::vector<Placed> placed;
    for (int f = 0; f < 15; ++f) placed.push_back(figure());
    const Agreement some = Compare(placed);
    many.differing += some.differing;
    many.anchor_missed += some.anchor_missed;
  }
  EXPECT_EQ(many.differing, 0) << "of 1500 figures";
  EXPECT_LT(many.anchor_missed, 150) << "of 1500 figures";
}

}  // namespace
}  // namespace vesk
