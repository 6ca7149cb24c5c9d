// Missions whose tiles lie at the edges of the 32-bit range: the editor opens them, shows what
// lies inside the range at every zoom and takes a table edit that moves a tile there.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <climits>
#include <cmath>

#include "gui/map_fixture.h"
#include "widgets/view_zoom.h"

namespace vesk::test {
namespace {

constexpr double kEnd = 2147483648.0;  // the first map pixel past the 32-bit range

struct EdgeMission {
  const char* name;
  const char* tiles;   // TILE lines showing G.BMP (4 x 4 pixels)
  QPoint tile_corner;  // the X and Y of the tile that `inside` lies in
  QPoint inside;       // a map point inside that tile
  QRectF scene;        // the map view's scroll range
};

class MapCoordinatesTest : public MapViewTest {
 protected:
  // The picture's pixel that a tile at `corner` shows at `at`.
  static QRgb PictureColour(QPoint corner, QPoint at) {
    return FixtureColour(static_cast<int>((int64_t{at.x()} - corner.x()) % 4),
                         static_cast<int>((int64_t{at.y()} - corner.y()) % 4), 1);
  }

  // The view zoomed to `scale` and centred on a map point; what its screen shows there, or
  // nothing when the point cannot be scrolled into the view.
  std::optional<QRgb> OnScreenAt(double scale, QPoint at) {
    Map()->findChild<ViewZoom*>()->ZoomAt(scale, QPoint(0, 0));
    Map()->centerOn(QPointF(at) + QPointF(0.5, 0.5));
    QApplication::processEvents();
    const QImage shot = Map()->viewport()->grab().toImage();
    // The screen pixel holding the map pixel's centre (mapFromScene would round it up).
    const QPointF centre = Map()->viewportTransform().map(QPointF(at) + QPointF(0.5, 0.5));
    const QPoint pixel(static_cast<int>(std::floor(centre.x())),
                       static_cast<int>(std::floor(centre.y())));
    if (!shot.rect().contains(pixel)) return std::nullopt;
    return shot.pixel(pixel) | 0xFF000000;
  }
};

TEST_F(MapCoordinatesTest, MissionsAtTheEdgesOfTheRangeOpenAndShowWhatLiesInside) {
  const std::vector<EdgeMission> missions = {
      {"at the right edge",
       "TILE 2147483000,0,1000,10,0,0,0,\"G.BMP\",\"   \"\n",
       {2147483000, 0},
       {INT_MAX, 5},
       {0, 0, kEnd, 10}},
      {"2.2 billion apart",
       "TILE -1200000000,0,10,10,0,0,0,\"G.BMP\",\"   \"\n"
       "TILE 1000000000,0,10,10,0,0,0,\"G.BMP\",\"   \"\n",
       {1000000000, 0},
       {1000000005, 6},
       {0, 0, 1000000010, 10}},
      {"as large as can be",
       "TILE 1500000000,1500000000,1500000000,1500000000,0,0,0,\"G.BMP\",\"   \"\n",
       {1500000000, 1500000000},
       {INT_MAX, INT_MAX},
       {0, 0, kEnd, kEnd}},
      {"at the smallest X",
       "TILE -2147483648,0,10,10,0,0,0,\"G.BMP\",\"   \"\n",
       {INT_MIN, 0},
       {INT_MIN + 3, 2},
       {0, 0, 1, 10}},
  };
  for (const EdgeMission& m : missions) {
    SCOPED_TRACE(m.name);
    OpenGame((std::string("POLY \"A\",0,0,0,0,\n") + m.tiles).c_str());
    EXPECT_TRUE(dialogs_.Errors().empty());
    EXPECT_EQ(Map()->sceneRect(), m.scene);
    ASSERT_NE(Image(0), nullptr);
    const QRgb colour = PictureColour(m.tile_corner, m.inside);
    for (const double scale : {1.0, 2.0, 6.0, 1.0 / 3, 1.0 / 256}) {
      SCOPED_TRACE(scale);
      const std::optional<QRgb> seen = OnScreenAt(scale, m.inside);
      // Past the scroll range (the negative side, or beyond what the scroll bars reach zoomed
      // in) the point cannot be brought into view; everywhere else it shows the tile.
      const bool reachable = m.inside.x() >= 0 && m.inside.x() * scale < INT_MAX - 1000 &&
                             m.inside.y() * scale < INT_MAX - 1000;
      // Zoomed out, a screen pixel shows the map pixel at its centre: only a large tile is sure to
      // hold it.
      const bool large = m.scene.height() * scale > 4;
      if (!reachable || (scale < 1 && !large)) continue;
      ASSERT_TRUE(seen.has_value());
      if (scale >= 1) {
        EXPECT_EQ(*seen, colour);
        EXPECT_EQ(Shown(m.inside), colour);  // the scene as drawn for a picture of it
      } else {
        // Zoomed out a screen pixel shows one of the map pixels it stands for: one of the tile's.
        EXPECT_NE(*seen, Map()->viewport()->palette().color(QPalette::Window).rgb() | 0xFF000000);
      }
    }
    main_window()->close();
  }
}

TEST_F(MapCoordinatesTest, ATableEditMovesATileToTheEdgeOfTheRange) {
  OpenGame("POLY \"A\",0,0,0,0,\nTILE 10,20,100,4,0,0,0,\"G.BMP\",\"   \"\n");
  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  QAbstractItemModel* model = Find<QTableView>("StringGrid1")->model();
  ASSERT_TRUE(model->setData(model->index(0, 0), "2147483600"));
  QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton);
  EXPECT_TRUE(dialogs_.Errors().empty());
  ASSERT_NE(Image(0), nullptr);
  EXPECT_EQ(Image(0)->Left(), 2147483600);
  EXPECT_EQ(Map()->sceneRect(), QRectF(0, 0, kEnd, 24));
  const QPoint edge(INT_MAX, 21);
  EXPECT_EQ(OnScreenAt(1, edge), PictureColour({2147483600, 20}, edge));
  EXPECT_EQ(Shown(edge), PictureColour({2147483600, 20}, edge));
  OnScreenAt(1, {0, 0});
  EXPECT_EQ(Shown({10, 20}), qRgb(255, 255, 255));  // gone from where it was
}

// A click on the far corner of the range chooses the tile there for the extraction: its copy shows
// on the extraction view, whose scroll range reaches it.
TEST_F(MapCoordinatesTest, ATileAtTheFarCornerIsChosenForTheExtraction) {
  OpenGame(
      "POLY \"A\",0,0,0,0,\nTILE 1500000000,1500000000,1500000000,1500000000,0,0,0,"
      "\"G.BMP\",\"   \"\n");
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  Find<QRadioButton>("RadioButton2")->setChecked(true);  // Tile
  Find<QCheckBox>("CheckBox2")->setChecked(true);        // record the choice
  const QPoint corner(INT_MAX - 10, INT_MAX - 10);
  ASSERT_TRUE(OnScreenAt(1, corner).has_value());
  ClickMap(corner);
  EXPECT_FALSE(Image(0)->isVisible());
  ASSERT_TRUE(ImageM(0)->isVisible());
  EXPECT_EQ(Extract()->sceneRect(), QRectF(0, 0, kEnd, kEnd));
}

}  // namespace
}  // namespace vesk::test
