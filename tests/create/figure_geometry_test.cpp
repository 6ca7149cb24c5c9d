#include "create/figure_geometry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <map>

namespace vesk {
namespace {

// A figure's handles by number (0 the base), as the surface would hold them.
using Handles = std::map<int, QPoint>;

std::vector<int> ReadBack(Figure& figure, int row, const Handles& handles,
                          std::optional<QPoint> reference) {
  return ReadBackFigure(figure, row, handles.at(0), reference, [&](int n) -> std::optional<QPoint> {
    const auto found = handles.find(n);
    if (found == handles.end()) return std::nullopt;
    return found->second;
  });
}

TEST(FigureGeometryTest, DraggingACornerReadsThatCornerOnly) {
  Figure figure = NewFigure(FigureKind::kOrdinary, "A");
  Handles handles = {{0, {8, 8}}, {1, {16, 16}}, {2, {24, 24}}, {3, {32, 32}}, {4, {40, 40}}};
  handles[3] = {72, 8};  // corner 3 dragged up and right, level with the base
  handles[4] = {0, 0};   // moved, but not read back by this drag
  EXPECT_EQ(ReadBack(figure, 2, handles, QPoint(8, 8)), std::vector<int>{2});
  EXPECT_EQ(figure.point_x, (std::vector<int32_t>{8, 16, 64, 32}));
  EXPECT_EQ(figure.point_y, (std::vector<int32_t>{12, 25, 0, 50}));
  EXPECT_EQ(figure.base_x, 0);
}

TEST(FigureGeometryTest, DraggingTheBaseRereadsEveryCornerAgainstIt) {
  Figure figure = NewFigure(FigureKind::kOrdinary, "B");
  // The base dragged 100 right and 65 down from the reference handle; corner 2 has no handle.
  const Handles handles = {{0, {108, 73}}, {1, {116, 81}}, {3, {100, 100}}, {4, {108, 73}}};
  EXPECT_EQ(ReadBack(figure, -1, handles, QPoint(8, 8)), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(figure.base_x, 100);
  EXPECT_EQ(figure.base_y, 101);  // nearest(65 / cos 50°) = nearest(101.12)
  EXPECT_EQ(figure.point_x, (std::vector<int32_t>{8, 16, -8, 0}));
  EXPECT_EQ(figure.point_y, (std::vector<int32_t>{12, 25, 42, 0}));  // 27 / cos 50° = 42.0

  // Without a reference handle the base is read from the surface's corner.
  ReadBack(figure, -1, handles, std::nullopt);
  EXPECT_EQ(figure.base_x, 108);
  EXPECT_EQ(figure.base_y, 114);  // 73 / cos 50° = 113.57
}

TEST(FigureGeometryTest, PrismOutlineStandsAtTheProjectedCorners) {
  Figure figure = NewFigure(FigureKind::kOrdinary, "P");
  figure.point_x = {8, 16, 24, 32};
  figure.point_y = {12, 25, 37, 50};
  figure.height = 10;
  const FigureOutline outline = OutlineOf(figure, QPoint(100, 100));
  ASSERT_EQ(outline.rings.size(), 2u);
  EXPECT_EQ(outline.rings[0],
            QPolygon({{113, 113}, {121, 121}, {129, 129}, {137, 137}, {113, 113}}));
  EXPECT_EQ(outline.rings[1],
            QPolygon({{113, 105}, {121, 113}, {129, 121}, {137, 129}, {113, 105}}));
  EXPECT_TRUE(outline.ellipses.empty());

  // The elevation lifts the ring, rounded once on the difference: 0.6428·12 − 0.7660·3 = 5.42.
  figure.z = 3;
  EXPECT_EQ(OutlineOf(figure, QPoint(100, 100)).rings[0][0], QPoint(113, 110));

  SetPointCount(figure, 0);
  EXPECT_TRUE(OutlineOf(figure, QPoint(100, 100)).rings.empty());
}

TEST(FigureGeometryTest, CylinderOutlineIsTwoEllipsesHeightApart) {
  Figure figure = NewFigure(FigureKind::kOrdinary, "C");
  figure.is_cylinder = true;
  figure.radius = 20;  // ry = nearest(12.86) = 13
  figure.z = 10;       // z0 = nearest(7.66) = 8
  figure.height = 20;  // z1 = nearest(22.98) = 23
  const FigureOutline outline = OutlineOf(figure, QPoint(95, 95));
  ASSERT_EQ(outline.ellipses.size(), 2u);
  // Boxes from (L − R, T − ry − z) to (L + R, T + ry − z), the far edges outside.
  EXPECT_EQ(outline.ellipses[0], QRect(QPoint(80, 79), QPoint(119, 104)));
  EXPECT_EQ(outline.ellipses[1], QRect(QPoint(80, 64), QPoint(119, 89)));
  EXPECT_TRUE(outline.rings.empty());
}

TEST(FigureGeometryTest, OutlinesPaintRedAndTheTopEllipseHidesWhatItCovers) {
  Figure prism = NewFigure(FigureKind::kOrdinary, "P");
  prism.height = 10;
  Figure cylinder = NewFigure(FigureKind::kOrdinary, "C");
  cylinder.is_cylinder = true;
  cylinder.radius = 20;
  cylinder.height = 6;  // the top ellipse covers most of the bottom one
  QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    PaintOutlines(painter,
                  {OutlineOf(prism, QPoint(100, 100)), OutlineOf(cylinder, QPoint(195, 195))});
  }
  const QRgb red = qRgb(255, 0, 0);
  for (QPoint corner : {QPoint(113, 113), QPoint(137, 137), QPoint(113, 105)}) {
    EXPECT_EQ(image.pixel(corner), red) << corner.x() << "," << corner.y();
  }
  EXPECT_EQ(qAlpha(image.pixel(125, 100)), 0);
  // The bottom ellipse's lowest point (200, 200 + 13 − 1) lies outside the top ellipse and shows;
  // its highest point (200, 187) lies inside the top ellipse, which cleared it.
  EXPECT_EQ(image.pixel(200, 212), red);
  EXPECT_EQ(qAlpha(image.pixel(200, 187)), 0);
  EXPECT_EQ(image.pixel(200, 182), red);  // the top ellipse's own rim: 187 − 5
}

}  // namespace
}  // namespace vesk
