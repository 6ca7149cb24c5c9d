// Outlines of POLY values at the ends of the 32-bit range on the map view: drawn where they lie at
// every zoom, found under the pointer, and one reaching past the range left out.

#include <QAction>
#include <climits>
#include <cmath>

#include "geometry/geometry_painting.h"
#include "geometry/mission_geometry.h"
#include "gui/map_fixture.h"
#include "shared/view_preferences.h"
#include "widgets/view_zoom.h"

namespace vesk::test {
namespace {

// FAR's flat ring runs at y = nearest(cos 50° · 10) = 6 from x = 2147483000 to the range's last
// pixel, over the tile there; WIDE's top ring at y = nearest(cos 50° · 1000) + 1 = 644 across the
// whole range (its bottom ring lies cos 40° · 2^31 lower); PAST reaches past the range's last row.
const char kFarOutlines[] =
    "POLY \"FAR\",2147483000,0,0,0,2,0\n"
    "POINT 0,10\n"
    "POINT 647,10\n"
    "TILE 2147483000,0,1000,10,0,0,0,\"G.BMP\",\"   \"\n"
    "POLY \"WIDE\",0,1000,-2147483648,2147483647,2,0\n"
    "POINT -2147483648,0\n"
    "POINT 2147483647,0\n"
    "TILE 0,640,10,10,0,0,0,\"G.BMP\",\"   \"\n"
    "POLY \"PAST\",0,2147483647,0,0,1,0\n"
    "POINT 0,2147483647\n";

class OutlineCoordinatesTest : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    SetGeometryShownPreference(false);
  }

  // Whether the view, zoomed to `scale` and centred on a map point, shows an outline's light line
  // within a screen pixel of it.
  bool LightAt(double scale, QPointF at) {
    Map()->findChild<ViewZoom*>()->ZoomAt(scale, QPoint(0, 0));
    Map()->centerOn(at);
    QApplication::processEvents();
    const QImage shot = Map()->viewport()->grab().toImage();
    const QPointF centre = Map()->viewportTransform().map(at);
    for (int y = static_cast<int>(std::floor(centre.y())) - 1; y <= centre.y() + 1; ++y) {
      for (int x = static_cast<int>(std::floor(centre.x())) - 1; x <= centre.x() + 1; ++x) {
        if (shot.rect().contains(x, y) && (shot.pixel(x, y) | 0xFF000000) == kOutlineLight) {
          return true;
        }
      }
    }
    return false;
  }
};

TEST_F(OutlineCoordinatesTest, OutlinesAtTheEndsOfTheRangeAreDrawnAndFoundWhereTheyLie) {
  OpenGame(kFarOutlines);
  EXPECT_TRUE(dialogs_.Errors().empty());
  Find<QAction>("ShowGeometryAction")->setChecked(true);
  const MissionGeometry* geometry = Map()->Geometry().Geometry();
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->Outlines().size(), 2u);
  EXPECT_EQ(geometry->OfPoly(2), nullptr);

  // From far out to close in, then at the range's far end: the layers' bounds follow the zoom.
  const QPointF far_ring(2147483500.5, 6.5);
  const QPointF wide_ring(5.5, 644.5);
  for (const double scale : {1.0 / 256, 1.0 / 3, 1.0, 2.0, 6.0}) {
    SCOPED_TRACE(scale);
    EXPECT_TRUE(LightAt(scale, wide_ring));
    // Zoomed in, the scroll bars reach no farther than the screen's integer pixels.
    if (scale <= 1) {
      EXPECT_TRUE(LightAt(scale, far_ring));
    }
  }

  // The pointer over each ring finds its POLY.
  for (const auto& [at, poly] : {std::pair{far_ring, 0}, std::pair{wide_ring, 1}}) {
    Map()->findChild<ViewZoom*>()->ZoomAt(1, QPoint(0, 0));
    Map()->centerOn(at);
    QApplication::processEvents();
    const int32_t outline = Map()->OutlineAt(Map()->mapFromScene(at));
    ASSERT_GE(outline, 0);
    EXPECT_EQ(geometry->Outlines()[outline].poly, poly);
  }
}

}  // namespace
}  // namespace vesk::test
