#pragma once

#include <QGraphicsScene>
#include <QPainter>
#include <QTest>

#include "gui/gui_fixture.h"
#include "imagery/picture_fixtures.h"
#include "mapview/map_surface.h"

namespace vesk::test {

using Role = TilePicture::Role;

// Two figures: the first (Object value 10) holds an opaque tile and a mirrored RLE tile, the second
// (Object value 1) a tiled opaque picture, a tile without picture and one far away that makes the
// map larger than the view.
inline const char kMission[] =
    "POLY \"P0\",0,0,5,5,\n"
    "TILE 10, 20, 0, 0, 0, 0, 0, \"g.BMP\",\"   \"\n"
    "TILE 100, 50, 10, 6, 0, 0, 7, \"R.RLE\",\"X  \"\n"
    "POLY \"P1\",0,0,1,0,\n"
    "TILE 300, 40, 8, 8, 0, 0, 0, \"G.BMP\",\"   \"\n"
    "TILE 5, 5, 4, 4, 0, 0, 0, \"-\",\"   \"\n"
    "TILE 2000, 1500, 4, 4, 0, 0, 0, \"G.BMP\",\"   \"\n";

class MapViewTest : public WindowsTest {
 protected:
  void SetUp() override {
    SaveBmp(game_, "G.BMP", DistinctPicture(4, 4, 1));
    SaveBmp(game_, "r.bmp", DistinctPicture(4, 4, 2));
    SaveBmp(game_, "R.MASK.BMP", MaskWithBlack(4, 4, {{1, 1}}));
  }

  void OpenGame(const char* mission) {
    Start();
    OpenMission(game_.Path(), game_.Write("m.vol", Crlf(mission)));
  }

  MapSurface* Map() { return Find<MapSurface>("ScrollBox1"); }
  MapSurface* Extract() { return Find<MapSurface>("ScrollBox2"); }
  TilePicture* Image(int n) { return Map()->Find(Role::kImage, n); }
  // The extraction copy, made from its record when it has not been made yet.
  TilePicture* ImageM(int n) { return Extract()->Copy(Role::kImageM, n); }

  // Clicks the map view at a map point.
  void ClickMap(QPoint map_point) {
    QTest::mouseClick(Map()->viewport(), Qt::LeftButton, {}, Map()->mapFromScene(map_point));
  }

  // What the map view shows at a map point (the scene drawn over white).
  QRgb Shown(QPoint map_point) {
    QImage out(1, 1, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    Map()->scene()->render(&painter, QRectF(0, 0, 1, 1), QRectF(map_point, QSizeF(1, 1)));
    return out.pixel(0, 0);
  }

  TempFolder game_;
};

}  // namespace vesk::test
