// The mission's outlines over the maps: the Geometry switch, the POLY pointed at, clicks on
// outlines, and the snapshot with outlines.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>

#include "formats/bmp_file.h"
#include "geometry/geometry_painting.h"
#include "gui/map_fixture.h"
#include "shared/view_preferences.h"
#include "widgets/view_zoom.h"

namespace vesk::test {
namespace {

// A house on the ground with two tiles, a well with one, and a figure without outline. The house's
// bottom ring runs at y = 129 (its anchor, ground y 200) and 154 (129 + nearest(cos 50° · 39)), x
// from 100 to 160; its top ring 15 pixels higher.
const char kGeometryMission[] =
    "; a remark, then an empty line\n"
    "\n"
    "POLY \"HOUSE\",100,200,0,20,4,0\n"
    "POINT 0,0\n"
    "POINT 60,0\n"
    "POINT 60,39\n"
    "POINT 0,39\n"
    "TILE 100, 100, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "TILE 300, 300, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "POLY \"WELL\",400,200,-4,6,0,0\n"
    "RADIO 20\n"
    "TILE 380, 120, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "POLY \"NONE\",0,0,0,0,0,0\n";

// A point on the house's near bottom edge.
const QPointF kHouseEdge(130, 154);

class GeometryViewTest : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    SetGeometryShownPreference(false);
  }

  void OpenGeometry() { OpenGame(kGeometryMission); }
  QAction* Action() { return Find<QAction>("ShowGeometryAction"); }
  QString Status() { return Find<QStatusBar>("StatusBar")->currentMessage(); }
  static ViewZoom* ZoomOf(MapSurface* view) { return view->findChild<ViewZoom*>(); }

  void MoveOver(MapSurface* view, QPointF map_point) {
    QTest::mouseMove(view->viewport(), view->mapFromScene(map_point));
  }
  void Click(MapSurface* view, QPointF map_point) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(map_point));
  }
};

TEST_F(GeometryViewTest, TheSwitchStandsInTheViewMenuAndBesideBothZoomRowsAndIsRemembered) {
  OpenGeometry();
  EXPECT_FALSE(Action()->isChecked());
  EXPECT_FALSE(Map()->GeometryShown());
  EXPECT_EQ(Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  auto* menu = Find<QMenu>("ViewMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->actions().contains(Action()));
  EXPECT_EQ(menu->title(), "&View");
  EXPECT_EQ(Find<QCheckBox>("ShowGeometryMap")->text(), "Geometry");

  // The key, the menu action and either box switch both maps and every box.
  QTest::keyClick(main_window(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(Action()->isChecked());
  EXPECT_TRUE(Map()->GeometryShown());
  EXPECT_TRUE(Extract()->GeometryShown());
  EXPECT_TRUE(Find<QCheckBox>("ShowGeometryMap")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("ShowGeometryExtraction")->isChecked());
  QTest::mouseClick(Find<QCheckBox>("ShowGeometryMap"), Qt::LeftButton);
  EXPECT_FALSE(Action()->isChecked());
  EXPECT_FALSE(Extract()->GeometryShown());
  Action()->trigger();
  EXPECT_TRUE(Map()->GeometryShown());

  Find<QComboBox>("ComboBox1")->setCurrentIndex(1);
  emit Find<QComboBox>("ComboBox1")->activated(1);
  EXPECT_EQ(menu->title(), "&Вид");
  EXPECT_EQ(Action()->text(), "&Геометрия");
  EXPECT_EQ(Find<QCheckBox>("ShowGeometryExtraction")->text(), "Геометрия");

  // The next run starts as this one ended; the settings file keeps its nine lines.
  main_window()->close();
  const std::string settings = ReadAllBytes(SettingsPath());
  EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 9);
  Start();
  EXPECT_TRUE(Action()->isChecked());
  EXPECT_TRUE(Find<MapSurface>("ScrollBox1")->GeometryShown());
}

TEST_F(GeometryViewTest, OutlinesAreDrawnOverTheTilesAtEveryZoom) {
  OpenGeometry();
  Action()->setChecked(true);
  EXPECT_EQ(Shown(QPoint(130, 154)), kOutlineLight);
  EXPECT_EQ(Shown(QPoint(130, 153)), kOutlineEdge);
  Action()->setChecked(false);
  EXPECT_EQ(Shown(QPoint(130, 154)), QColor(Qt::white).rgb());

  // Zoomed in, the view enlarges the line and the tile under it, at every step.
  Action()->setChecked(true);
  Map()->resize(200, 150);
  for (const double scale : {1.5, 2.0, 3.0, 4.0, 6.0, 16.0}) {
    SCOPED_TRACE(scale);
    ZoomOf(Map())->ZoomAt(scale, QPoint(0, 0));
    // Whether a view pixel within the map pixel shows `colour` (a line keeps its width on the
    // screen: it covers part of an enlarged map pixel).
    const auto shows = [&](QPointF map_point, QRgb colour) {
      Map()->centerOn(map_point);
      const QImage shot = Map()->viewport()->grab().toImage();
      const QRect pixels =
          Map()->mapFromScene(QRectF(map_point, QSizeF(1, 1))).boundingRect() & shot.rect();
      for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
          if ((shot.pixel(x, y) | 0xFF000000) == colour) return true;
        }
      }
      return false;
    };
    EXPECT_TRUE(shows(kHouseEdge, kOutlineLight));
    EXPECT_TRUE(shows({103, 104}, DistinctPicture(4, 4, 1).pixel(3, 0) | 0xFF000000));
  }
  ZoomOf(Map())->ZoomAt(1, QPoint(0, 0));
  Action()->setChecked(false);

  // Far out, where the map is painted from its overview, the outlines still show.
  Action()->setChecked(true);
  ZoomOf(Map())->ZoomAt(ViewZoom::kMinScale, QPoint(0, 0));
  QImage shot(Map()->viewport()->size(), QImage::Format_RGB32);
  shot.fill(Qt::white);
  {
    QPainter painter(&shot);
    Map()->render(&painter, QRectF(), Map()->viewport()->rect());
  }
  bool light = false;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) light = light || shot.pixel(x, y) == kOutlineLight;
  }
  EXPECT_TRUE(light);
}

TEST_F(GeometryViewTest, ALongPolyNameIsShortenedInTheReadout) {
  const std::string name(1'000'000, 'H');
  const std::string mission = "POLY \"" + name +
                              "\",100,200,0,20,4,0\nPOINT 0,0\nPOINT 60,0\nPOINT 60,40\n"
                              "POINT 0,40\nTILE 100, 100, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n";
  OpenGame(mission.c_str());
  Action()->setChecked(true);
  MoveOver(Map(), QPointF(10, 10));
  MoveOver(Map(), kHouseEdge);
  EXPECT_EQ(Status(),
            QString::fromStdString("POLY \"" + name.substr(0, 100) + "...\": line 1, Z 0, h 20"));
}

TEST_F(GeometryViewTest, PointingAtAnOutlineNamesItsPolyInTheStatusBar) {
  OpenGeometry();
  MoveOver(Map(), kHouseEdge);
  EXPECT_TRUE(Status().isEmpty());  // nothing while the outlines are hidden
  Action()->setChecked(true);
  MoveOver(Map(), QPointF(10, 10));
  MoveOver(Map(), kHouseEdge);
  EXPECT_EQ(Status(), "POLY \"HOUSE\": line 3, Z 0, h 20");
  EXPECT_EQ(Map()->Geometry().Highlighted(), 0);
  // The title's readout goes on (behind the modified marker's place holder).
  EXPECT_TRUE(main_window()->windowTitle().endsWith("X: 130; Y: 154"))
      << main_window()->windowTitle().toStdString();
  MoveOver(Map(), QPointF(130, 121));  // inside the house, away from its lines
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_EQ(Map()->Geometry().Highlighted(), -1);

  Find<QComboBox>("ComboBox1")->setCurrentIndex(1);
  emit Find<QComboBox>("ComboBox1")->activated(1);
  Find<QTabBar>("TabControl1")->setCurrentIndex(1);
  Extract()->setSceneRect(0, 0, 600, 400);  // it scrolls over the copies shown: none yet
  // The well's top ellipse: centre y nearest(128.56 - 1.53) = 127, radii 20 and 13.
  MoveOver(Extract(), QPointF(420, 127));
  EXPECT_EQ(Status(), "POLY \"WELL\": строка 10, Z -4, h 6");
}

TEST_F(GeometryViewTest, AMissionOpenedInPlaceOfAnotherIsPointedAtByItsOwnOutlines) {
  OpenGeometry();
  Action()->setChecked(true);
  MoveOver(Map(), kHouseEdge);
  EXPECT_EQ(Status(), "POLY \"HOUSE\": line 3, Z 0, h 20");
  // The same figures a line further down, the house renamed: the outlines are those of the
  // mission now open, whenever their index is ready.
  std::string moved = std::string("; another remark\n") + kGeometryMission;
  moved.replace(moved.find("HOUSE"), 5, "SHED");
  OpenMission(game_.Path(), game_.Write("n.vol", Crlf(moved.c_str())));
  ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();
  MoveOver(Map(), QPointF(10, 10));
  MoveOver(Map(), kHouseEdge);
  EXPECT_EQ(Status(), "POLY \"SHED\": line 4, Z 0, h 20");
  MoveOver(Map(), QPointF(10, 10));
  EXPECT_EQ(Shown(QPoint(130, 153)), kOutlineEdge);
  // Opened with the outlines hidden, they are indexed once the tiles are placed: shown, they are
  // those of the mission now open too.
  Action()->setChecked(false);
  moved.replace(moved.find("SHED"), 4, "BARN");
  OpenMission(game_.Path(), game_.Write("b.vol", Crlf(moved.c_str())));
  ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();
  Action()->setChecked(true);
  MoveOver(Map(), QPointF(10, 10));
  MoveOver(Map(), kHouseEdge);
  EXPECT_EQ(Status(), "POLY \"BARN\": line 4, Z 0, h 20");
  MoveOver(Map(), QPointF(10, 10));
  EXPECT_EQ(Shown(QPoint(130, 153)), kOutlineEdge);
}

TEST_F(GeometryViewTest, ClickingAnOutlineMakesItsFirstTileRowCurrent) {
  OpenGeometry();
  Action()->setChecked(true);
  Click(Map(), kHouseEdge);
  auto* grid = Find<QTableView>("StringGrid1");
  EXPECT_EQ(grid->currentIndex().row() + 1, 1);
  EXPECT_TRUE(Image(0)->isVisible());  // the blink ends with the tiles shown
  EXPECT_TRUE(Image(1)->isVisible());
  Click(Map(), QPointF(420, 129));  // the well's bottom ellipse
  EXPECT_EQ(grid->currentIndex().row() + 1, 3);
  // Hidden, the outlines take no clicks: the tile under the pointer does.
  Action()->setChecked(false);
  Click(Map(), QPointF(302, 302));
  EXPECT_EQ(grid->currentIndex().row() + 1, 2);
  EXPECT_TRUE(dialogs_.Errors().empty());
}

TEST_F(GeometryViewTest, InTheExtractionModeAnOutlineChoosesItsPolyAtAnyZoom) {
  for (const double scale : {1.0 / 3, 4.0}) {
    SCOPED_TRACE(scale);
    OpenGeometry();
    Action()->setChecked(true);
    Find<QTabBar>("TabControl1")->setCurrentIndex(1);
    Find<QCheckBox>("CheckBox2")->setChecked(true);       // record
    Find<QRadioButton>("RadioButton2")->setChecked(true);  // Tile: an outline is a whole POLY
    ZoomOf(Map())->ZoomAt(scale, QPoint(0, 0));
    Map()->centerOn(kHouseEdge);
    Click(Map(), kHouseEdge);
    auto* polys = Find<QListWidget>("ListBox1");
    ASSERT_EQ(polys->count(), 1);
    EXPECT_EQ(polys->item(0)->text(), "0");
    EXPECT_EQ(Find<QListWidget>("ListBox2")->count(), 0);
    EXPECT_FALSE(Image(0)->isVisible());
    EXPECT_FALSE(Image(1)->isVisible());
    EXPECT_TRUE(Image(2)->isVisible());
    EXPECT_TRUE(ImageM(0)->isVisible());
    EXPECT_TRUE(ImageM(1)->isVisible());
    main_window()->close();
  }
}

class GeometrySnapshotTest : public GeometryViewTest {};

TEST_F(GeometrySnapshotTest, ThePrtScrDialogOffersTheOutlinesOverThePicture) {
  QFile::copy(QStringLiteral(VESK_RENDERER_LIBRARY), folder_.File("libVeskVolBmp.so"));
  OpenGeometry();
  Action()->setChecked(true);
  for (const bool with_geometry : {true, false}) {
    SCOPED_TRACE(with_geometry);
    const QString file = game_.File(with_geometry ? "with.bmp" : "without.bmp");
    dialogs_.Answer(Kind::kSavePicture, file);
    dialogs_.AnswerOption(with_geometry);
    QTest::mouseClick(Find<QPushButton>("Button7"), Qt::LeftButton);
    ASSERT_TRUE(dialogs_.Errors().empty()) << dialogs_.Errors()[0].toStdString();
    ASSERT_FALSE(dialogs_.OptionsShown().empty());
    EXPECT_EQ(dialogs_.OptionsShown().back().text, "Draw the geometry (POLY outlines)");
    EXPECT_TRUE(dialogs_.OptionsShown().back().checked);  // as the maps show the outlines
    QString reason;
    const std::optional<QImage> picture = DecodeBmp(ReadAllBytes(file), reason);
    ASSERT_TRUE(picture) << reason.toStdString();
    EXPECT_EQ(picture->pixel(130, 154) == kOutlineLight, with_geometry);
  }
}

}  // namespace
}  // namespace vesk::test
