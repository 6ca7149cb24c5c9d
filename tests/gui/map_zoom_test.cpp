#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <cmath>

#include "gui/map_fixture.h"
#include "gui/pointer.h"
#include "widgets/view_zoom.h"

namespace vesk::test {
namespace {

// What a view shows at a map point, as painted on the screen at its zoom.
QRgb OnScreen(MapSurface* view, QPoint map_point) {
  const QImage shot = view->viewport()->grab().toImage();
  // The centre of the map pixel, which at a zoom below 1:1 lies inside a view pixel.
  const QPointF at = view->mapFromScene(QPointF(map_point) + QPointF(0.5, 0.5));
  return shot.pixel(static_cast<int>(at.x()), static_cast<int>(at.y())) | 0xFF000000;
}

class MapZoomTest : public MapViewTest {
 protected:
  static ViewZoom* ZoomOf(MapSurface* view) { return view->findChild<ViewZoom*>(); }

  // The map point under a viewport point, as the views read it: whole map pixels.
  static QPoint MapPointAt(MapSurface* view, QPoint viewport_point, double scale) {
    const int h = view->horizontalScrollBar()->value();
    const int v = view->verticalScrollBar()->value();
    return QPoint(static_cast<int>(std::floor((viewport_point.x() + h) / scale + 1e-9)),
                  static_cast<int>(std::floor((viewport_point.y() + v) / scale + 1e-9)));
  }
};

TEST_F(MapZoomTest, ClicksReadoutsBlinkAndExtractionStayInMapCoordinatesAt1To3And4To1) {
  for (const double scale : {1.0 / 3, 4.0}) {
    SCOPED_TRACE(scale);
    OpenGame(kMission);
    Map()->resize(300, 300);
    ZoomOf(Map())->ZoomAt(scale, QPoint(0, 0));
    EXPECT_EQ(Find<QLabel>("ZoomLabelMap")->text(), scale < 1 ? "1:3" : "4:1");
    // Scrolled so that tile 2 (300, 40, 8 x 8) is in sight.
    Map()->horizontalScrollBar()->setValue(static_cast<int>(280 * scale));
    Map()->verticalScrollBar()->setValue(static_cast<int>(20 * scale));

    // A click on a tile makes its row current; the blink ends with the picture shown.
    ClickMap({303, 44});
    EXPECT_EQ(Find<QTableView>("StringGrid1")->currentIndex().row() + 1, 3);
    EXPECT_TRUE(Image(2)->isVisible());
    ClickMap({105, 53});  // tile 1 (100, 50, 10 x 6), scrolled out of sight but still on the map
    EXPECT_EQ(Find<QTableView>("StringGrid1")->currentIndex().row() + 1, 2);

    // The readout: the map point under the pointer.
    const QPoint pointer(50, 20);
    Pointer().Send(Map()->viewport(), QEvent::MouseMove, pointer);
    const QPoint expected = MapPointAt(Map(), pointer, scale);
    EXPECT_EQ(ShownTitle(main_window()), QStringLiteral("VeskardVOL - m.vol - X: %1; Y: %2")
                                             .arg(expected.x())
                                             .arg(expected.y()));

    // Extraction: the clicked tile is hidden on the map and its copy shown, in its map place.
    Find<QTabBar>("TabControl1")->setCurrentIndex(1);
    Find<QCheckBox>("CheckBox2")->setChecked(true);
    Find<QRadioButton>("RadioButton2")->setChecked(true);
    ClickMap({303, 44});
    ASSERT_EQ(Find<QListWidget>("ListBox2")->count(), 1);
    EXPECT_EQ(Find<QListWidget>("ListBox2")->item(0)->text(), "2");
    EXPECT_FALSE(Image(2)->isVisible());
    EXPECT_EQ(OnScreen(Map(), {303, 44}), OnScreen(Map(), {290, 44}));  // the background
    EXPECT_TRUE(ImageM(2)->isVisible());
    EXPECT_EQ(ImageM(2)->pos(), QPointF(300, 40));

    // The extraction view's corner (what a package without a picture takes as its origin) is a
    // map point at its zoom too.
    ClickMap({2001, 1501});  // the far tile: the extraction view now has room to scroll
    Extract()->resize(200, 200);
    ZoomOf(Extract())->ZoomAt(scale, QPoint(0, 0));
    EXPECT_EQ(Find<QLabel>("ZoomLabelExtraction")->text(), scale < 1 ? "1:3" : "4:1");
    Extract()->horizontalScrollBar()->setValue(static_cast<int>(290 * scale));
    Extract()->verticalScrollBar()->setValue(static_cast<int>(37 * scale));
    EXPECT_EQ(Extract()->ScrollPosition(), MapPointAt(Extract(), QPoint(0, 0), scale));
    EXPECT_EQ(Extract()->ScrollPosition(), scale < 1 ? QPoint(288, 36) : QPoint(290, 37));
    TearDown();
  }
}

TEST_F(MapZoomTest, EachViewHasItsZoomRowAndTheKeysZoomTheViewLastPointedAt) {
  OpenGame(kMission);
  EXPECT_EQ(Find<QLabel>("ZoomLabelMap")->text(), "1:1");  // nothing changes until asked
  EXPECT_EQ(Find<QLabel>("ZoomLabelExtraction")->text(), "1:1");
  EXPECT_EQ(Find<QPushButton>("ZoomFitMap")->text(), "Fit");
  EXPECT_EQ(Find<QLabel>("ZoomTitleExtraction")->text(), "Zoom:");
  auto* language = Find<QComboBox>("ComboBox1");
  language->setCurrentIndex(1);
  emit language->activated(1);
  EXPECT_EQ(Find<QPushButton>("ZoomFitExtraction")->text(), "Целиком");
  language->setCurrentIndex(0);
  emit language->activated(0);

  // The wheel zooms the view under the pointer, around it.
  Map()->horizontalScrollBar()->setValue(200);
  Map()->verticalScrollBar()->setValue(100);
  const QPoint pointer(40, 30);
  const QPointF under = Map()->mapToScene(pointer);
  CtrlWheel(Map()->viewport(), pointer, -2);
  EXPECT_EQ(ZoomOf(Map())->Scale(), 0.5);
  EXPECT_EQ(Map()->mapToScene(pointer), under);
  EXPECT_EQ(ZoomOf(Extract())->Scale(), 1);
  QTest::mouseClick(Find<QPushButton>("ZoomActualMap"), Qt::LeftButton);
  EXPECT_EQ(ZoomOf(Map())->Scale(), 1);

  // In the extraction mode both views show: the keys follow the pointer.
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  main_window()->activateWindow();
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(Extract()->viewport(), &enter);
  QTest::keyClick(main_window(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(ZoomOf(Extract())->Scale(), 2.0 / 3);
  EXPECT_EQ(ZoomOf(Map())->Scale(), 1);
  QApplication::sendEvent(Map()->viewport(), &enter);
  QTest::keyClick(main_window(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(ZoomOf(Map())->Scale(), 1.5);
  EXPECT_EQ(ZoomOf(Extract())->Scale(), 2.0 / 3);
  // Back in the main mode the extraction view is hidden: the keys zoom the map, wherever the
  // pointer was last.
  QApplication::sendEvent(Extract()->viewport(), &enter);
  Find<QTabBar>("TabControl1")->setCurrentIndex(0);
  QTest::keyClick(main_window(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(ZoomOf(Map())->Scale(), 1);
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);

  // "Fit" shows the whole map.
  QTest::mouseClick(Find<QPushButton>("ZoomFitMap"), Qt::LeftButton);
  const QRectF shown = Map()->mapToScene(Map()->viewport()->rect()).boundingRect();
  EXPECT_TRUE(shown.contains(Map()->sceneRect())) << shown.width() << " " << shown.height();
}

TEST_F(MapZoomTest, ZoomedFarOutTheMapShowsWhatIsHiddenShownAndRefreshed) {
  OpenGame(kMission);
  Map()->resize(400, 400);
  Map()->viewport()->repaint();
  EXPECT_FALSE(Map()->Overview().IsMade());  // not needed at 1:1, not made
  QTest::mouseClick(Find<QPushButton>("ZoomFitMap"), Qt::LeftButton);
  ASSERT_TRUE(Map()->PaintsFromOverview());
  const QRgb background = OnScreen(Map(), {1000, 1000});
  EXPECT_NE(OnScreen(Map(), {303, 43}), background);
  EXPECT_TRUE(Map()->Overview().IsMade());

  // The extraction hides tile 2; Reset shows it again.
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  Find<QRadioButton>("RadioButton2")->setChecked(true);
  ClickMap({303, 43});
  EXPECT_EQ(OnScreen(Map(), {303, 43}), background);
  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_NE(OnScreen(Map(), {303, 43}), background);

  // A table edit and a refresh move tile 2 away: the overview follows.
  Find<QTabBar>("TabControl1")->setCurrentIndex(0);
  QTest::mouseClick(Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
  QAbstractItemModel* model = Find<QTableView>("StringGrid1")->model();
  ASSERT_TRUE(model->setData(model->index(2, 0), "1000"));
  ASSERT_TRUE(model->setData(model->index(2, 1), "1000"));
  QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton);
  EXPECT_EQ(OnScreen(Map(), {303, 43}), background);
  EXPECT_NE(OnScreen(Map(), {1003, 1003}), background);
}

// A map of a million tiles is 65536 pixels a side: "Fit" shows the whole of one of twice that
// width in a small view, and zooming out by steps gets there too.
TEST(ViewZoomTest, FitAndTheStepsReachTheWholeOfAVeryLargeMap) {
  QGraphicsScene scene;
  scene.setSceneRect(0, 0, 131072, 65536);
  QGraphicsView view(&scene);
  view.resize(640, 400);
  view.show();
  ViewZoom zoom(&view);
  const auto shows_all = [&] {
    QApplication::processEvents();
    const QRectF shown = view.mapToScene(view.viewport()->rect()).boundingRect();
    return shown.contains(scene.sceneRect());
  };
  zoom.Fit();
  EXPECT_TRUE(shows_all()) << zoom.Scale();
  zoom.ActualSize();
  for (int i = 0; i < 30; ++i) zoom.ZoomOut();
  EXPECT_EQ(ViewZoom::ScaleText(zoom.Scale()), "1:256");
  EXPECT_TRUE(shows_all());
}

TEST(MapSurfaceZoomTest, EveryWayOfPaintingShowsTheSameMapAndFollowsChanges) {
  // A map 6000 pixels wide: its overview is drawn at about 1:3, so 1:2 draws the tiles one by one
  // at the view's scale and 1:4 shows the overview.
  MapSurface view;
  view.resize(400, 300);
  view.show();
  ViewZoom zoom(&view);
  const auto add = [&view](int tile, QRect rect, QColor colour) {
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(colour);
    TilePicture* p = view.Create(Role::kImage, tile);
    p->SetGeometry(rect.x(), rect.y(), rect.width(), rect.height());
    p->SetPicture(picture, 0, 0);
    return p;
  };
  add(0, {0, 0, 600, 400}, Qt::red);
  TilePicture* green = add(1, {300, 200, 600, 400}, Qt::green);
  add(2, {5900, 0, 100, 100}, Qt::blue);
  view.UpdateScrollRange();
  const QRgb background = view.palette().color(QPalette::Window).rgb();

  struct Case {
    double scale;
    bool overview;
  };
  for (const Case& c : {Case{4, false}, Case{1, false}, Case{0.5, false}, Case{0.25, true}}) {
    SCOPED_TRACE(c.scale);
    zoom.ZoomAt(c.scale, QPoint(0, 0));
    EXPECT_EQ(view.PaintsFromOverview(), c.overview);
    const auto shown = [&view](QPoint at) {
      view.centerOn(at);
      return OnScreen(&view, at);
    };
    green->show();
    EXPECT_EQ(shown({100, 100}), QColor(Qt::red).rgb());
    EXPECT_EQ(shown({500, 300}), QColor(Qt::green).rgb());  // the later tile lies on top
    EXPECT_EQ(shown({1500, 100}), background);
    EXPECT_EQ(shown({5950, 50}), QColor(Qt::blue).rgb());
    green->hide();
    EXPECT_EQ(shown({500, 300}), QColor(Qt::red).rgb());
    EXPECT_EQ(shown({800, 500}), background);
  }
}

// Every step of the zoom, in and out, paints the tiles where they lie: each is found on the
// screen in its colour, with the background beside it.
TEST(MapSurfaceZoomTest, EveryZoomStepPaintsTheTiles) {
  MapSurface view;
  view.resize(300, 200);
  view.show();
  ViewZoom zoom(&view);
  // Far enough apart, and large enough, to cover whole view pixels of their own at 1:256.
  const std::vector<std::pair<QRect, QColor>> tiles = {{{0, 0, 600, 600}, Qt::red},
                                                       {{2000, 0, 600, 600}, Qt::blue},
                                                       {{4000, 3000, 600, 600}, Qt::green}};
  for (size_t n = 0; n < tiles.size(); ++n) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(tiles[n].second);
    TilePicture* p = view.Create(Role::kImage, static_cast<int>(n));
    const QRect& rect = tiles[n].first;
    p->SetGeometry(rect.x(), rect.y(), rect.width(), rect.height());
    p->SetPicture(picture, 0, 0);
  }
  view.UpdateScrollRange();
  const QRgb background = view.palette().color(QPalette::Window).rgb();
  zoom.ZoomAt(ViewZoom::kMinScale, QPoint(0, 0));
  std::vector<double> scales;
  for (;;) {
    scales.push_back(zoom.Scale());
    if (zoom.Scale() >= ViewZoom::kMaxScale) break;
    zoom.ZoomIn();
  }
  ASSERT_GT(scales.size(), 20u);
  for (const double scale : scales) {
    SCOPED_TRACE(ViewZoom::ScaleText(scale).toStdString());
    zoom.ZoomAt(scale, QPoint(0, 0));
    for (const auto& [rect, colour] : tiles) {
      const QPoint middle = rect.center();
      view.centerOn(middle);
      EXPECT_EQ(OnScreen(&view, middle), colour.rgb());
      // Beside the tile, a few view pixels away (the overview blends neighbours), the background.
      const int away = 1 + 3 * static_cast<int>(std::ceil(1 / scale));
      const QPoint beside(rect.left() >= away ? rect.left() - away : rect.right() + away,
                          middle.y());
      view.centerOn(beside);
      EXPECT_EQ(OnScreen(&view, beside), background);
    }
  }
}

}  // namespace
}  // namespace vesk::test
