// The window's load and refresh leave the mirrored and colour-keyed pictures to the tile pictures
// that show them: made when first drawn, once for all tiles that show the same, with the pixels
// the load that makes them at once gives.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "imagery/picture_fixtures.h"
#include "imagery/tile_load_plan.h"
#include "imagery/tile_placing.h"
#include "imagery/tile_refresh_plan.h"
#include "imagery/tile_stack.h"

namespace vesk {
namespace {

using test::MakeTable;
using test::Row;
using Role = TilePicture::Role;

class MapVariantsLaterTest : public test::PictureGameTest {
 protected:
  MapVariantsLaterTest() : PictureGameTest({1, 1}) {}

  // The window's load of `table` onto `map` and `extraction`, its variants later or made at once.
  static void Load(TileTable table, PictureStore& store, bool later, TileStack& map,
                   TileStack& extraction) {
    TileLoadMode mode;
    mode.extraction_pictures_later = true;
    mode.map_variants_later = later;
    mode.place = [&](const TilePlacement& placement) {
      PlaceTilePictures({&placement, 1}, map, &extraction);
    };
    ASSERT_FALSE(PlanTileLoad(table, table.RowCount() - 1, store, NoneYet, {}, mode).error);
  }
  static bool NoneYet(int) { return false; }
  // `table_` loaded onto `map` and `extraction` with its variants later, and onto `eager_map` and
  // `eager_extraction` with them made at once.
  void LoadBoth() {
    Load(table_, *later_store_, true, map, extraction);
    Load(table_, store_, false, eager_map, eager_extraction);
  }

  std::shared_ptr<PictureStore> later_store_ = std::make_shared<PictureStore>(game_.Path());
  TileStack map{QImage::Format_ARGB32_Premultiplied};
  TileStack extraction{QImage::Format_ARGB32_Premultiplied};
  TileStack eager_map{QImage::Format_ARGB32_Premultiplied};
  TileStack eager_extraction{QImage::Format_ARGB32_Premultiplied};

  // Tiles 0 and 1 show A mirrored, tile 2 B mirrored and keyed, tile 3 A as it is, tile 4 C keyed
  // (its mask gives no key: B's carries on).
  TileTable table_ = MakeTable({
      Row({"0", "0", "6", "5", "1", "0", "0", "A.BMP", "X ", "BMP", "0"}),
      Row({"10", "0", "4", "4", "0", "2", "0", "A.BMP", "X ", "BMP", "0"}),
      Row({"20", "0", "7", "4", "0", "0", "0", "B.RLE", "XY", "RLE", "0"}),
      Row({"30", "0", "4", "4", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"40", "0", "4", "4", "0", "0", "0", "C.RLE", " Y", "RLE", "0"}),
  });
  static constexpr int kTiles = 5;
};

TEST_F(MapVariantsLaterTest, VariantsAreMadeWhenDrawnWithThePixelsOfTheLoadThatMakesThemAtOnce) {
  LoadBoth();

  // The store holds the files as read, none of their variants.
  const int64_t files = 5 * 4 * 4 * 4;
  EXPECT_EQ(later_store_->PixelBytes(), files);
  EXPECT_GT(store_.PixelBytes(), files);

  // Tile 0 drawn: its variant is made and tile 1, which shows the same, shares it.
  QImage drawn(20, 10, QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  map.Draw(drawn, QPoint(0, 0), QRect(0, 0, 8, 8));
  QImage eager_drawn(drawn.size(), drawn.format());
  eager_drawn.fill(Qt::transparent);
  eager_map.Draw(eager_drawn, QPoint(0, 0), QRect(0, 0, 8, 8));
  EXPECT_EQ(drawn, eager_drawn);
  EXPECT_EQ(map.Find(Role::kImage, 1)->Picture().cacheKey(),
            map.Find(Role::kImage, 0)->Picture().cacheKey());

  for (int tile = 0; tile < kTiles; ++tile) {
    SCOPED_TRACE(tile);
    const TilePicture* image = map.Find(Role::kImage, tile);
    const TilePicture* eager = eager_map.Find(Role::kImage, tile);
    ASSERT_TRUE(image && eager);
    EXPECT_TRUE(image->HasPicture());
    EXPECT_EQ(image->Key(), eager->Key());
    EXPECT_EQ(image->Render(), eager->Render());
    EXPECT_EQ(image->Picture(), eager->Picture());
    // The extraction copies too, shown and opaque.
    for (const Role role : {Role::kImageM, Role::kMaskM}) {
      const TilePicture* copy = extraction.Copy(role, tile);
      const TilePicture* eager_copy = eager_extraction.Copy(role, tile);
      ASSERT_EQ(copy != nullptr, eager_copy != nullptr);
      if (!copy) continue;
      EXPECT_EQ(copy->Render(), eager_copy->Render());
      EXPECT_EQ(copy->Picture(), eager_copy->Picture());
      EXPECT_EQ(copy->Opaque(), eager_copy->Opaque());
      EXPECT_EQ(copy->Key(), eager_copy->Key());
    }
  }
}

// Before several threads draw an area (the overview), its variants are made side by side: each
// once, with its brush, the pixels those of the load that makes them at once.
TEST_F(MapVariantsLaterTest, PendingVariantsOfAnAreaAreMadeSideBySide) {
  LoadBoth();

  map.MakePendingPictures(MapBounds{0, 0, 50, 10}, 3);
  QImage scaled(25, 5, QImage::Format_ARGB32_Premultiplied);
  scaled.fill(Qt::transparent);
  QImage eager_scaled = scaled;
  map.DrawScaled(ScaledTarget(scaled, scaled.rect(), QPointF(0, 0), 0.5));
  eager_map.DrawScaled(ScaledTarget(eager_scaled, eager_scaled.rect(), QPointF(0, 0), 0.5));
  EXPECT_EQ(scaled, eager_scaled);
  EXPECT_EQ(map.Find(Role::kImage, 1)->Picture().cacheKey(),
            map.Find(Role::kImage, 0)->Picture().cacheKey());
  for (int tile = 0; tile < kTiles; ++tile) {
    SCOPED_TRACE(tile);
    EXPECT_EQ(map.Find(Role::kImage, tile)->Picture(),
              eager_map.Find(Role::kImage, tile)->Picture());
  }
}

// A refresh of unchanged files hands the tiles the pictures they show: a variant drawn before is
// kept, and one never drawn is still not made, and is made with the same pixels when drawn.
TEST_F(MapVariantsLaterTest, ARefreshOfUnchangedFilesKeepsTheVariantsAndMakesNoneMore) {
  LoadBoth();
  const qint64 shown = map.Find(Role::kImage, 0)->Picture().cacheKey();

  PictureStore store(game_.Path());
  store.ReuseUnchanged(later_store_);
  const TileRefreshResult result = PlanTileRefresh(
      table_, store,
      [&](int tile) {
        ExistingTile existing;
        const TilePicture* image = map.Find(Role::kImage, tile);
        existing.exists = image != nullptr;
        existing.key = image->Key();
        existing.has_picture = image->HasPicture();
        return existing;
      },
      [&](const TileRefresh& refresh) {
        ASSERT_TRUE(refresh.drawn && refresh.map_later);
        TilePicture* image = map.Find(Role::kImage, refresh.tile);
        image->SetGeometry(refresh.x, refresh.y, refresh.width, refresh.height);
        image->SetPictureLater(refresh.map_picture, refresh.mirror, refresh.key, refresh.start_x,
                               refresh.start_y);
        image->SetKey(refresh.key);
      },
      true);
  ASSERT_FALSE(result.error);
  // The files are the ones read before, and no variant was made for the refresh.
  EXPECT_EQ(store.PixelBytes(), 5 * 4 * 4 * 4);
  EXPECT_EQ(map.Find(Role::kImage, 0)->Picture().cacheKey(), shown);
  for (int tile = 0; tile < kTiles; ++tile) {
    SCOPED_TRACE(tile);
    EXPECT_EQ(map.Find(Role::kImage, tile)->Render(), eager_map.Find(Role::kImage, tile)->Render());
  }
}

}  // namespace
}  // namespace vesk
