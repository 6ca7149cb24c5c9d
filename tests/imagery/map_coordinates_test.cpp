// Tiles anywhere in the 32-bit range: placed, stacked, indexed, drawn, measured and overviewed
// without an overflow, showing the part that lies inside the range.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <vector>

#include "formats/map_bounds.h"
#include "imagery/map_overview.h"
#include "imagery/map_snapshot.h"
#include "imagery/picture_fixtures.h"
#include "imagery/stacking.h"
#include "imagery/tile_drawing.h"
#include "imagery/tile_placing.h"
#include "imagery/tile_stack.h"

namespace vesk {

void PrintTo(const MapBounds& b, std::ostream* out) {
  *out << "[" << b.left << ", " << b.right << ") x [" << b.top << ", " << b.bottom << ")";
}

namespace {

using test::DistinctPicture;
using test::FixtureColour;
using Role = TilePicture::Role;

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
constexpr int64_t kEnd = int64_t{INT_MAX} + 1;  // the first map pixel past the 32-bit range

struct Tile {
  int x, y, width, height;
};

struct Case {
  const char* name;
  std::vector<Tile> tiles;
  MapBounds extent;  // the shown extent, the map's origin pixel included
  // A map point inside each tile's shown part: the tile draws its picture's pixel there.
  std::vector<QPoint> inside;
  MapPictureSize picture;  // the snapshot's size, the tiles' true right and bottom edges
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"at the right edge",
       {{2147483000, 0, 1000, 10}},
       {0, 0, kEnd, 10},
       {{INT_MAX, 9}},
       {2147484000, 10}},
      {"at the smallest X", {{INT_MIN, 0, 10, 10}}, {INT_MIN, 0, 1, 10}, {{INT_MIN, 0}}, {0, 10}},
      {"2.2 billion apart",
       {{-1200000000, 0, 10, 10}, {1000000000, 0, 10, 10}},
       {-1200000000, 0, 1000000010, 10},
       {{-1200000000 + 9, 5}, {1000000000, 0}},
       {1000000010, 10}},
      {"as large as can be",
       {{1500000000, 1500000000, 1500000000, 1500000000}},
       {0, 0, kEnd, kEnd},
       {{INT_MAX, INT_MAX}},
       {3000000000, 3000000000}},
      {"the whole range",
       {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
       {INT_MIN, INT_MIN, kEnd, kEnd},
       {{INT_MIN, -2}, {INT_MAX, INT_MAX}},
       {int64_t{INT_MAX} * 2, int64_t{INT_MAX} * 2}},
  };
  return cases;
}

class MapCoordinatesTest : public testing::TestWithParam<Case> {
 protected:
  // The case's tiles placed and stacked as the picture load does, each showing a distinct
  // picture of 4 x 3 pixels tiled from its corner.
  void Place(TileStack& stack) {
    const Case& c = GetParam();
    std::vector<TilePlacement> placements;
    std::vector<StackEntry> order;
    for (size_t n = 0; n < c.tiles.size(); ++n) {
      TilePlacement place;
      place.tile = static_cast<int>(n);
      place.x = c.tiles[n].x;
      place.y = c.tiles[n].y;
      place.width = c.tiles[n].width;
      place.height = c.tiles[n].height;
      place.map_picture = pictures_[n];
      placements.push_back(place);
      order.push_back({static_cast<int32_t>(c.tiles.size() - 1 - n), 0});
    }
    PlaceTilePictures(placements, stack, nullptr);
    EXPECT_FALSE(StackTilePictures(order, stack, nullptr));
  }

  // The picture's pixel that tile n draws at a map point.
  QRgb Expected(size_t n, QPoint at) const {
    const Tile& t = GetParam().tiles[n];
    return pictures_[n].pixel(static_cast<int>((int64_t{at.x()} - t.x) % 4),
                              static_cast<int>((int64_t{at.y()} - t.y) % 3));
  }

  const std::vector<QImage> pictures_ = {DistinctPicture(4, 3, 1), DistinctPicture(4, 3, 2)};
};

TEST_P(MapCoordinatesTest, TilesArePlacedIndexedAndDrawnWhereverTheyLie) {
  const Case& c = GetParam();
  std::vector<QRect> changed;
  TileStack stack(kFormat, [&](const QRect& rect) { changed.push_back(rect); });
  Place(stack);
  stack.PrepareIndex();
  EXPECT_EQ(stack.Extent(), c.extent);
  EXPECT_EQ(stack.ShownExtent(), c.extent);
  // What the placing reported as changed covers every tile's shown part, in QRects whose sizes
  // hold.
  for (const QRect& rect : changed) {
    EXPECT_GT(rect.width(), 0);
    EXPECT_GT(rect.height(), 0);
  }
  for (size_t n = 0; n < c.tiles.size(); ++n) {
    SCOPED_TRACE(n);
    const QPoint at = c.inside[n];
    bool reported = false;
    for (const QRect& rect : changed) {
      reported = reported || MapBounds::Of(rect).Contains(at.x(), at.y());
    }
    EXPECT_TRUE(reported);
    const std::vector<TilePicture*> found = stack.VisibleIn(QRect(at, at));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Tile(), static_cast<int>(n));
    // Drawn at full size into a picture of a few pixels around the point, and sampled at a scale.
    QImage drawn(1, 1, kFormat);
    drawn.fill(Qt::transparent);
    stack.Draw(drawn, at, QRect(at, at));
    EXPECT_EQ(drawn.pixel(0, 0), Expected(n, at));
    QImage sampled(1, 1, kFormat);
    sampled.fill(Qt::transparent);
    stack.DrawScaled(ScaledTarget(sampled, sampled.rect(), QPointF(at), 1.0));
    EXPECT_EQ(sampled.pixel(0, 0), Expected(n, at));
  }
  EXPECT_EQ(MapPictureSizeOf(stack).width, c.picture.width);
  EXPECT_EQ(MapPictureSizeOf(stack).height, c.picture.height);
}

TEST_P(MapCoordinatesTest, TheOverviewCoversTheWholeScrollRange) {
  const Case& c = GetParam();
  TileStack stack(kFormat);
  Place(stack);
  MapOverview overview(stack, 64, 2);
  // The scroll range runs from the origin to the shown extent's far edges.
  const MapBounds area{0, 0, std::max<int64_t>(1, c.extent.right),
                       std::max<int64_t>(1, c.extent.bottom)};
  const QImage& picture = overview.PictureOf(area);
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(std::max(picture.width(), picture.height()), 64);
  EXPECT_GE(std::max(picture.width(), picture.height()), 1);
  EXPECT_EQ(overview.Area(), area);
  // Every pixel of the overview's last row and column shows the tile its sample point lies in.
  const double scale = overview.Scale();
  const auto sample = [scale](int64_t first, int pixel) {
    return static_cast<int64_t>(std::floor(static_cast<double>(first) + (pixel + 0.5) / scale));
  };
  for (const QPoint pixel : {QPoint(picture.width() - 1, picture.height() - 1),
                             QPoint(0, picture.height() - 1), QPoint(picture.width() - 1, 0)}) {
    const int64_t x = sample(area.left, pixel.x());
    const int64_t y = sample(area.top, pixel.y());
    QRgb expected = 0;
    for (size_t n = 0; n < c.tiles.size(); ++n) {
      const Tile& t = c.tiles[n];
      if (x >= t.x && x < int64_t{t.x} + t.width && y >= t.y && y < int64_t{t.y} + t.height) {
        expected = Expected(n, QPoint(static_cast<int>(x), static_cast<int>(y)));
      }
    }
    EXPECT_EQ(picture.pixel(pixel), expected) << x << ", " << y;
  }
  stack.Find(Role::kImage, 0)->hide();  // a change anywhere marks the overview, which follows it
  overview.Invalidate(stack.Find(Role::kImage, 0)->Rect());
  EXPECT_FALSE(overview.PictureOf(area).isNull());
}

INSTANTIATE_TEST_SUITE_P(Extremes, MapCoordinatesTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

TEST(SnapshotFileBytesTest, SizesPastTheSixtyFourBitProductAreTold) {
  struct Row {
    int64_t width, height;
    const char* bytes;
  };
  for (const Row& row : std::vector<Row>{
           {3, 2, "78"},
           {70000, 70000, "14700000054"},
           {2147484000, 10, "64424520054"},
           {3000000000, 3000000000, "27000000000000000054"},
           {int64_t{INT_MAX} * 2, int64_t{INT_MAX} * 2, "55340232178178981950"},
       }) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(SnapshotFileBytesText(row.width, row.height), row.bytes);
    EXPECT_GT(SnapshotFileBytes(row.width, row.height), 0);
    EXPECT_EQ(SnapshotFileBytes(row.width, row.height) > kMaxBmpFileBytes,
              std::string(row.bytes).size() > 10);
  }
}

}  // namespace
}  // namespace vesk
