#include "imagery/map_overview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "imagery/picture_fixtures.h"
#include "imagery/tile_drawing.h"
#include "imagery/tile_stack.h"

namespace vesk {
namespace {

using test::DistinctPicture;
using Role = TilePicture::Role;

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// A picture with see-through pixels: every third one has alpha 0.
QImage SeeThroughPicture(int w, int h) {
  QImage picture = DistinctPicture(w, h, 5).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((x + 2 * y) % 3 == 0) picture.setPixel(x, y, 0);
    }
  }
  return picture;
}

// A map of overlapping tiles: tiled pictures with start points inside, left of and above the
// tile, a see-through one on top, one at negative coordinates and one hidden.
class ScaledMapTest : public testing::Test {
 protected:
  ScaledMapTest()
      : stack_(kFormat, [this](const QRect& rect) {
          if (overview_) overview_->Invalidate(rect);
        }) {
    Add(0, {0, 0, 70, 40}, DistinctPicture(5, 3, 1), 0, 0);
    Add(1, {20, 10, 33, 50}, DistinctPicture(7, 4, 2), 3, -2);
    Add(2, {-6, 30, 20, 17}, DistinctPicture(4, 4, 3), -5, 1);
    Add(3, {10, 5, 60, 30}, SeeThroughPicture(6, 5), 2, 2);
    Add(4, {40, 40, 20, 20}, DistinctPicture(3, 3, 4), 0, 0)->hide();
  }

  TilePicture* Add(int tile, QRect rect, const QImage& picture, int64_t sx, int64_t sy) {
    TilePicture* p = stack_.Create(Role::kImage, tile);
    p->SetGeometry(rect.x(), rect.y(), rect.width(), rect.height());
    p->SetPicture(picture, sx, sy);
    return p;
  }

  // What the stack draws at full size over `area`, see-through where nothing draws.
  QImage FullSize(const QRect& area) const {
    QImage image(area.size(), kFormat);
    image.fill(Qt::transparent);
    stack_.Draw(image, area.topLeft(), area);
    return image;
  }

  TileStack stack_;
  MapOverview* overview_ = nullptr;
};

TEST_F(ScaledMapTest, ScaledDrawingShowsTheFullSizePixelUnderEachSample) {
  const QRect full_area(-10, -10, 130, 110);
  const QImage full = FullSize(full_area);
  struct Case {
    double scale;
    QPointF origin;
  };
  for (const Case& c : {Case{1, {-8, -3}}, Case{0.5, {-7, -9}}, Case{1.0 / 3, {-10, -10}},
                        Case{0.37, {-4.5, 2.25}}, Case{2, {-1, 3}}, Case{3, {15.5, 7}}}) {
    SCOPED_TRACE(c.scale);
    QImage scaled(40, 30, kFormat);
    scaled.fill(Qt::transparent);
    // A part of the picture only: the pixels around it stay untouched.
    const QRect part(3, 2, 34, 26);
    stack_.DrawScaled(ScaledTarget(scaled, part, c.origin, c.scale));
    for (int y = 0; y < scaled.height(); ++y) {
      for (int x = 0; x < scaled.width(); ++x) {
        QRgb expected = 0;
        if (part.contains(x, y)) {
          const QPoint sample(
              static_cast<int>(std::floor(c.origin.x() + (x - part.x() + 0.5) / c.scale)),
              static_cast<int>(std::floor(c.origin.y() + (y - part.y() + 0.5) / c.scale)));
          ASSERT_TRUE(full_area.contains(sample));
          expected = full.pixel(sample - full_area.topLeft());
        }
        ASSERT_EQ(scaled.pixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST_F(ScaledMapTest, DrawingEachPixelOnceGivesWhatDrawingEveryTileGives) {
  // On top, a picture whose odd rows are opaque: those rows hide what lies below, the others not.
  QImage striped = SeeThroughPicture(5, 4);
  for (int x = 0; x < 5; ++x) {
    striped.setPixel(x, 1, 0xff102030u + static_cast<QRgb>(x));
    striped.setPixel(x, 3, 0xff405060u + static_cast<QRgb>(x));
  }
  Add(5, {15, 20, 40, 25}, striped, 1, -1);
  Add(6, {-3, -3, 9, 9}, DistinctPicture(3, 2, 6), 0, 0);
  const auto once = [this](const QRect& area, QRect image_rect) {
    QImage image(image_rect.size(), kFormat);
    image.fill(Qt::transparent);
    stack_.DrawOnce(DrawTarget::Of(image, image_rect.topLeft()), area);
    return image;
  };
  const QRect areas[] = {
      {-8, -4, 80, 70}, {12, 7, 30, 20}, {16, 21, 1, 1}, {50, 38, 25, 25}, {100, 100, 5, 5}};
  for (const QRect& area : areas) {
    SCOPED_TRACE(area.x());
    EXPECT_EQ(once(area, area), FullSize(area));
  }
  // A target smaller than the area is drawn where the two meet; what lies outside is kept.
  QImage drawn(20, 15, kFormat);
  drawn.fill(Qt::transparent);
  stack_.Draw(drawn, QPoint(30, 15), QRect(0, 0, 45, 25));
  EXPECT_EQ(once(QRect(0, 0, 45, 25), QRect(30, 15, 20, 15)), drawn);
  // A copy tiled with a step other than its picture's size is drawn the plain way.
  TilePicture* copy = Add(7, {5, 5, 30, 30}, DistinctPicture(4, 4, 7), 0, 0);
  copy->SetPicture(DistinctPicture(4, 4, 7), 0, 0, QSize(6, 5));
  EXPECT_EQ(once(areas[0], areas[0]), FullSize(areas[0]));
}

// A wide map of many overlapping tiles, opaque, see-through and opaque on some rows only, whose
// edges fall inside and across the blocks of columns the drawing is cut into.
TEST_F(ScaledMapTest, DrawingEachPixelOnceAcrossAWideMapGivesWhatDrawingEveryTileGives) {
  QImage striped = SeeThroughPicture(6, 5);
  for (int x = 0; x < 6; ++x) striped.setPixel(x, 2, 0xff708090u + static_cast<QRgb>(x));
  uint32_t seed = 12345;
  const auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
  };
  for (int tile = 10; tile < 130; ++tile) {
    const QRect rect(next(1100) - 50, next(90) - 10, 1 + next(300), 1 + next(60));
    const int kind = next(3);
    const QImage picture = kind == 0   ? DistinctPicture(1 + next(9), 1 + next(7), tile)
                           : kind == 1 ? SeeThroughPicture(2 + next(7), 2 + next(5))
                                       : striped;
    Add(tile, rect, picture, next(7) - 3, next(7) - 3);
  }
  for (const QRect& area :
       {QRect(-20, -5, 1100, 90), QRect(250, 3, 270, 40), QRect(511, 0, 2, 80)}) {
    SCOPED_TRACE(area.x());
    QImage image(area.size(), kFormat);
    image.fill(Qt::transparent);
    stack_.DrawOnce(DrawTarget::Of(image, area.topLeft()), area);
    EXPECT_EQ(image, FullSize(area));
  }
}

TEST_F(ScaledMapTest, OverviewIsTheMapSampledAtItsScaleAndFollowsEveryChange) {
  const QRect area(0, 0, 90, 62);
  MapOverview overview(stack_, /*max_side=*/30, /*threads=*/2);
  overview_ = &overview;
  EXPECT_FALSE(overview.IsMade());  // nothing is drawn before the first ask
  EXPECT_DOUBLE_EQ(MapOverview::ScaleFor(area.size(), 30), 1.0 / 3);
  EXPECT_DOUBLE_EQ(MapOverview::ScaleFor(QSize(20, 10), 30), 1);

  // A view zoomed far out gets a smaller picture; a larger one is kept once made.
  struct Ask {
    double needed;
    double scale;
  };
  for (const Ask& ask : {Ask{0.1, 1.0 / 6}, Ask{0.2, 1.0 / 3}, Ask{0.1, 1.0 / 3}}) {
    SCOPED_TRACE(ask.needed);
    EXPECT_EQ(overview.PictureOf(area, ask.needed).width(),
              static_cast<int>(std::ceil(90 * ask.scale)));
    EXPECT_DOUBLE_EQ(overview.Scale(), ask.scale);
  }
  const QImage& picture = overview.PictureOf(area);
  ASSERT_EQ(picture.size(), QSize(30, 21));
  EXPECT_EQ(overview.Scale(), 1.0 / 3);
  // One sample a pixel, at its centre, as the scaled drawing does.
  QImage sampled(picture.size(), kFormat);
  sampled.fill(Qt::transparent);
  stack_.DrawScaled(ScaledTarget(sampled, sampled.rect(), area.topLeft(), 1.0 / 3));
  EXPECT_EQ(picture, sampled);
  EXPECT_EQ(picture.pixel(2, 1), FullSize(area).pixel(7, 4));

  // After each change the overview equals one drawn afresh from the changed map.
  struct Edit {
    const char* what;
    std::function<void(TileStack&)> apply;
  };
  const Edit edits[] = {
      {"hidden", [](TileStack& s) { s.Find(Role::kImage, 1)->hide(); }},
      {"shown", [](TileStack& s) { s.Find(Role::kImage, 4)->show(); }},
      {"moved", [](TileStack& s) { s.Find(Role::kImage, 3)->SetGeometry(50, 20, 31, 30); }},
      {"new picture",
       [](TileStack& s) { s.Find(Role::kImage, 0)->SetPicture(DistinctPicture(2, 5, 9), 1, 0); }},
      {"to the front", [](TileStack& s) { s.BringToFront(s.Find(Role::kImage, 2)); }},
      {"many changes",
       [](TileStack& s) {
         for (int i = 0; i < 100; ++i) s.Find(Role::kImage, i % 2)->setVisible(i % 4 < 2);
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    edit.apply(stack_);
    MapOverview fresh(stack_, 30, 1);
    EXPECT_EQ(overview.PictureOf(area), fresh.PictureOf(area));
  }
  overview_ = nullptr;
}

}  // namespace
}  // namespace vesk
