#include "imagery/tile_load_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "imagery/picture_fixtures.h"
#include "imagery/tile_placing.h"

namespace vesk {
namespace {

using test::MakeTable;
using test::Row;
using test::SaveBmp;

bool NoneYet(int) { return false; }

// The pictures A, B (its mask black at (1, 1)) and C.
class LoadPlanTest : public test::PictureGameTest {
 protected:
  LoadPlanTest() : PictureGameTest({1, 1}) {}

  TileLoadResult Load(TileTable& table, const std::function<bool(int)>& has_picture = NoneYet) {
    return PlanTileLoad(table, table.RowCount() - 1, store_, has_picture);
  }
  // The load as the window makes it: the extraction pictures left for later.
  TileLoadResult LoadForWindow(TileTable& table) {
    TileLoadMode mode;
    mode.extraction_pictures_later = true;
    return PlanTileLoad(table, table.RowCount() - 1, store_, NoneYet, {}, mode);
  }
};

TEST_F(LoadPlanTest, PlacesPicturesAndFillsInTheirSize) {
  TileTable table = MakeTable({
      Row({"10", "20", "0", "", "0", "0", "0", "A.BMP", "", "BMP", "5"}),
      Row({"30", "40", "120", "7", "-1", "2", "0", "B.RLE", "X ", "RLE", "1"}),
      Row({"", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"1", "0", "0", "0", "0", "0", "0", "-", "", "", "0"}),
      Row({"1", "0", "0", "0", "0", "0", "0", "-A.BMP", "", "", "0"}),
      Row({"1", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
  });
  const TileTable before = table;
  const TileLoadResult result = Load(table, [](int tile) { return tile == 5; });
  ASSERT_FALSE(result.error);
  ASSERT_EQ(result.placements.size(), 2u);

  const TilePlacement& bmp = result.placements[0];
  EXPECT_EQ(bmp.tile, 0);
  EXPECT_EQ(std::tie(bmp.x, bmp.y, bmp.width, bmp.height), std::tuple(10, 20, 4, 4));
  EXPECT_EQ(table.Cell(1, kColWidth), "4");
  EXPECT_EQ(table.Cell(1, kColHeight), "4");
  EXPECT_EQ(bmp.kind, PictureKind::kBmp);
  EXPECT_EQ(bmp.picture, a_);
  EXPECT_EQ(bmp.map_picture.cacheKey(), bmp.picture.cacheKey()) << "a BMP tile is opaque";
  EXPECT_FALSE(bmp.key);
  EXPECT_FALSE(bmp.HasMaskCopy());
  EXPECT_TRUE(bmp.complete);

  const TilePlacement& rle = result.placements[1];
  EXPECT_EQ(rle.tile, 1);
  EXPECT_EQ(std::tie(rle.x, rle.y, rle.width, rle.height), std::tuple(30, 40, 120, 7));
  EXPECT_EQ(std::tie(rle.start_x, rle.start_y), std::tuple(int64_t{-3}, int64_t{-2}));
  // The key is probed before the flip; the picture and its mask are flipped alike.
  ASSERT_TRUE(rle.key);
  EXPECT_EQ(*rle.key, b_.pixel(1, 1));
  EXPECT_EQ(rle.picture, Mirrored(b_, {true, false}));
  EXPECT_EQ(rle.mask, Mirrored(b_mask_, {true, false}));
  EXPECT_EQ(rle.map_picture, MakeKeyTransparent(rle.picture, *rle.key));
  EXPECT_TRUE(rle.HasMaskCopy());

  // Only the Width and Height cells of tile 0 changed.
  table.SetCell(1, kColWidth, "0");
  table.SetCell(1, kColHeight, "");
  EXPECT_EQ(table.Rows(), before.Rows());

  // Object 1 comes forward before Object 5; the tiles without pictures take part as (-1, 0).
  std::vector<int> tiles;
  for (const StackEntry& entry : result.stacking) {
    if (entry.tile >= 0) tiles.push_back(entry.tile);
  }
  EXPECT_EQ(result.stacking.size(), 6u);
  EXPECT_EQ(tiles, (std::vector<int>{1, 0}));
}

TEST_F(LoadPlanTest, EachFileIsReadOnceAndItsPicturesShared) {
  TileTable table = MakeTable({
      Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"9", "0", "8", "8", "-3", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"0", "0", "0", "0", "0", "0", "0", "B.RLE", "XY", "RLE", "0"}),
      Row({"5", "5", "0", "0", "0", "0", "0", "b.RLE", "XY", "RLE", "0"}),
  });
  const TileLoadResult result = Load(table);
  ASSERT_FALSE(result.error);
  EXPECT_EQ(store_.FilesRead(), 3);  // A.BMP, B.BMP, B.MASK.BMP
  ASSERT_EQ(result.placements.size(), 4u);
  EXPECT_EQ(result.placements[0].map_picture.cacheKey(),
            result.placements[1].map_picture.cacheKey());
  EXPECT_EQ(result.placements[2].map_picture.cacheKey(),
            result.placements[3].map_picture.cacheKey());
  EXPECT_EQ(result.placements[2].mask.cacheKey(), result.placements[3].mask.cacheKey());
}

TEST_F(LoadPlanTest, FilesAreFoundWithoutRegardToCaseAndBelowFolders) {
  SaveBmp(game_, "Sub/Deep.bmp", a_);
  SaveBmp(game_, "Sub/deep.mask.bmp", b_mask_);
  TileTable table = MakeTable({
      Row({"0", "0", "0", "0", "0", "0", "0", "SUB\\DEEP.BMP", "", "BMP", "0"}),
      Row({"0", "0", "0", "0", "0", "0", "0", "sub\\Deep.RLE", "", "RLE", "0"}),
  });
  const TileLoadResult result = Load(table);
  ASSERT_FALSE(result.error) << result.error->what();
  EXPECT_EQ(result.placements[0].picture, a_);
  EXPECT_EQ(*result.placements[1].key, a_.pixel(1, 1));
  EXPECT_EQ(store_.FilesRead(), 2);
}

TEST_F(LoadPlanTest, TheLastKeyCarriesOnBlackBeforeAny) {
  TileTable table = MakeTable({
      Row({"0", "0", "0", "0", "0", "0", "0", "C.RLE", "", "RLE", "0"}),
      Row({"0", "0", "0", "0", "0", "0", "0", "B.RLE", "", "RLE", "0"}),
      Row({"0", "0", "0", "0", "0", "0", "0", "C.RLE", "", "RLE", "0"}),
  });
  const TileLoadResult result = Load(table);
  ASSERT_EQ(result.placements.size(), 3u);
  EXPECT_EQ(*result.placements[0].key, qRgb(0, 0, 0));
  EXPECT_EQ(*result.placements[1].key, b_.pixel(1, 1));
  EXPECT_EQ(*result.placements[2].key, b_.pixel(1, 1));
  EXPECT_EQ(result.placements[2].map_picture, MakeKeyTransparent(c_, b_.pixel(1, 1)));
}

TEST_F(LoadPlanTest, TilesWithoutPixelsAreNotTiled) {
  std::string empty = test::BmpBytes(a_).substr(0, 54);
  empty[18] = 0;  // width 0
  game_.Write("EMPTY.BMP", empty);
  TileTable table = MakeTable({
      Row({"0", "0", "", "", "0", "0", "0", "A.TGA", "", "TGA", "0"}),
      Row({"0", "0", "0", "0", "0", "0", "0", "A.bmp", "", "bmp", "0"}),
      Row({"0", "0", "0", "0", "-5", "0", "0", "ABMP", "", "ABM", "0"}),
      Row({"0", "0", "0", "0", "0", "0", "0", "", "", "", "0"}),
      Row({"0", "0", "0", "6", "0", "0", "0", "EMPTY.BMP", "", "BMP", "0"}),
      Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
  });
  const TileLoadResult result = Load(table);
  ASSERT_FALSE(result.error) << result.error->what();
  ASSERT_EQ(result.placements.size(), 6u);
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(result.placements[n].complete);
    EXPECT_TRUE(result.placements[n].map_picture.isNull());
    EXPECT_TRUE(result.placements[n].picture.isNull());
  }
  EXPECT_EQ(table.Cell(1, kColWidth), "0");
  EXPECT_EQ(table.Cell(1, kColHeight), "0");
  EXPECT_EQ(result.placements[4].height, 6);
  EXPECT_EQ(result.placements[5].picture, a_);
  EXPECT_EQ(store_.FilesRead(), 2);
}

// The text of a result's error, or "".
std::string ErrorText(const TileLoadResult& result) {
  return result.error ? result.error->what() : "";
}

TEST_F(LoadPlanTest, AMissingFileStopsTheLoadWithWhatWasMade) {
  TileTable table = MakeTable({
      Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"7", "8", "0", "0", "0", "0", "0", "A.RLE", "", "RLE", "0"}),  // A.MASK.BMP missing
      Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
  });
  const TileLoadResult result = Load(table);
  EXPECT_EQ(ErrorText(result), "Cannot open file \"" + game_.Path().toStdString() +
                                   "/A.MASK.BMP\". No such file or directory");
  ASSERT_EQ(result.placements.size(), 2u);
  EXPECT_TRUE(result.placements[0].complete);
  const TilePlacement& stopped = result.placements[1];
  EXPECT_FALSE(stopped.complete);
  EXPECT_EQ(std::tie(stopped.x, stopped.y, stopped.width, stopped.height), std::tuple(7, 8, 0, 0));
  EXPECT_TRUE(stopped.map_picture.isNull());
  EXPECT_FALSE(stopped.HasMaskCopy());
  EXPECT_TRUE(result.stacking.empty());
  EXPECT_EQ(table.Cell(3, kColWidth), "0") << "later tiles are not reached";
}

// A load that only fills in the size cells reads the files' headers and decodes nothing: the same
// cells as the whole load, the same errors where a header is at fault.
TEST_F(LoadPlanTest, ASizesOnlyLoadFillsTheSameCellsFromTheHeaders) {
  std::string empty = test::BmpBytes(a_).substr(0, 54);
  empty[18] = 0;  // width 0
  game_.Write("EMPTY.BMP", empty);
  game_.Write("SHORT.BMP", test::BmpBytes(a_).substr(0, 60));
  const std::vector<TileRow> good = {
      Row({"10", "20", "0", "", "0", "0", "0", "A.BMP", "", "BMP", "5"}),
      Row({"30", "40", "120", "", "-1", "2", "0", "B.RLE", "X ", "RLE", "1"}),
      Row({"0", "0", "", "", "0", "0", "0", "A.TGA", "", "TGA", "0"}),
      Row({"0", "0", "0", "6", "0", "0", "0", "EMPTY.BMP", "", "BMP", "0"}),
      Row({"1", "0", "0", "0", "0", "0", "0", "-A.BMP", "", "", "0"}),
      Row({"2", "3", "0", "0", "0", "0", "0", "c.bmp", "", "BMP", "0"}),
  };
  struct Case {
    const char* name;
    std::vector<TileRow> rows;
  };
  const std::vector<Case> cases = {
      {"readable", good},
      {"mask missing",
       {good[0], Row({"7", "8", "0", "0", "0", "0", "0", "A.RLE", "", "RLE", "0"})}},
      {"truncated", {good[0], Row({"7", "8", "0", "0", "0", "0", "0", "SHORT.BMP", "", "", "0"})}},
      {"bad cell", {good[0], Row({"7", "8", "0", "0", "1q", "0", "0", "A.BMP", "", "BMP", "0"})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileTable whole = MakeTable(c.rows);
    TileTable sizes = MakeTable(c.rows);
    PictureStore whole_store(game_.Path());
    PictureStore sizes_store(game_.Path());
    const int tiles = whole.RowCount() - 1;
    const TileLoadResult expected = PlanTileLoad(whole, tiles, whole_store, NoneYet);
    TileLoadMode mode;
    mode.sizes_only = true;
    const TileLoadResult got = PlanTileLoad(sizes, tiles, sizes_store, NoneYet, {}, mode);
    EXPECT_EQ(ErrorText(got), ErrorText(expected));
    EXPECT_EQ(sizes.Rows(), whole.Rows());
    EXPECT_EQ(sizes_store.FilesRead(), 0) << "nothing decoded";
    for (const TilePlacement& placement : got.placements) {
      EXPECT_TRUE(placement.map_picture.isNull() && placement.picture.isNull());
    }
  }
}

TEST_F(LoadPlanTest, ARenderOfTheMapLeavesOutUnreadableFilesAndKeepsTheOthersOrder) {
  TileTable table = MakeTable({
      Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "5"}),
      Row({"3", "4", "0", "0", "0", "0", "0", "B.RLE", "X ", "RLE", "5"}),
      Row({"0", "0", "0", "0", "0", "0", "0", "NONE.BMP", "", "BMP", "9"}),
      Row({"7", "8", "0", "0", "0", "0", "0", "A.RLE", "", "RLE", "1"}),  // A.MASK.BMP missing
      Row({"0", "0", "0", "0", "0", "0", "0", "NONE.BMP", "", "BMP", "9"}),
  });
  std::vector<std::string> skipped;
  TileLoadMode mode;
  mode.map_pictures_only = true;
  mode.skipped_files = &skipped;
  const TileLoadResult result = PlanTileLoad(table, 5, store_, NoneYet, {}, mode);
  ASSERT_FALSE(result.error);
  EXPECT_EQ(skipped, (std::vector<std::string>{"NONE.BMP", "A.MASK.BMP"}));
  ASSERT_EQ(result.placements.size(), 2u);
  EXPECT_EQ(result.placements[0].tile, 0);
  EXPECT_EQ(result.placements[1].tile, 1);
  EXPECT_EQ(table.Cell(4, kColWidth), "0") << "a left-out tile's cells stay";
  // Only the map's pictures are made.
  for (const TilePlacement& placement : result.placements) {
    EXPECT_FALSE(placement.map_picture.isNull());
    EXPECT_TRUE(placement.picture.isNull());
    EXPECT_TRUE(placement.mask.isNull());
  }
  // Left-out tiles keep their Object values in the selection, so the equal tiles 0 and 1 end as
  // they would with every picture there (tile 0 on top); with 0 in their place tile 1 would be.
  EXPECT_EQ(result.stacking, (std::vector<StackEntry>{{-1, 1}, {1, 5}, {0, 5}, {-1, 9}, {-1, 9}}));
}

TEST_F(LoadPlanTest, ABadCellStopsTheLoadAtItsStep) {
  struct Case {
    int col;
    bool placed;
    int width;
    bool drawn;
  };
  const Case cases[] = {
      {kColX, false, 0, false},     {kColY, false, 0, false},        {kColWidth, true, 0, false},
      {kColHeight, true, 4, false}, {kColShiftLeft, true, 4, false}, {kColShiftUp, true, 4, false},
      {kColObject, true, 4, true},  // the picture was drawn before the Object cell is read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    TileTable table = MakeTable({
        Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
        Row({"3", "4", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
        Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
    });
    table.SetCell(2, c.col, "1x");
    const TileLoadResult result = Load(table);
    EXPECT_EQ(ErrorText(result), "'1x' is not a valid integer value");
    ASSERT_EQ(result.placements.size(), c.placed ? 2u : 1u);
    EXPECT_TRUE(result.stacking.empty());
    // Handed out one by one, the placements are the same, the stopped one included.
    TileTable again = MakeTable({
        Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
        Row({"3", "4", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
        Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
    });
    again.SetCell(2, c.col, "1x");
    std::vector<std::tuple<int, bool, int>> handed;
    TileLoadMode streamed;
    streamed.place = [&](const TilePlacement& p) {
      handed.emplace_back(p.tile, p.complete, p.width);
    };
    const TileLoadResult one_by_one = PlanTileLoad(again, 3, store_, NoneYet, {}, streamed);
    EXPECT_EQ(ErrorText(one_by_one), "'1x' is not a valid integer value");
    EXPECT_TRUE(one_by_one.placements.empty());
    std::vector<std::tuple<int, bool, int>> listed;
    for (const TilePlacement& p : result.placements)
      listed.emplace_back(p.tile, p.complete, p.width);
    EXPECT_EQ(handed, listed);
    if (!c.placed) continue;
    const TilePlacement& stopped = result.placements[1];
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.width, c.width);
    EXPECT_EQ(stopped.picture.isNull(), !c.drawn);
  }
  // The Width cell filled in before a bad Height cell stays filled in.
  TileTable table = MakeTable({Row({"0", "0", "", "h", "0", "0", "0", "A.BMP", "", "BMP", "0"})});
  Load(table);
  EXPECT_EQ(table.Cell(1, kColWidth), "4");
  EXPECT_EQ(table.Cell(1, kColHeight), "h");
}

TEST_F(LoadPlanTest, NoTilesNoPlacements) {
  TileTable table;
  const TileLoadResult none = PlanTileLoad(table, 0, store_, NoneYet);
  EXPECT_TRUE(none.placements.empty());
  EXPECT_TRUE(none.stacking.empty());
  EXPECT_FALSE(none.error);
  // Tiles past the table's rows read as empty rows.
  const TileLoadResult past = PlanTileLoad(table, 3, store_, NoneYet);
  EXPECT_TRUE(past.placements.empty());
  EXPECT_EQ(past.stacking.size(), 3u);
}

// The window's load leaves an RLE tile's opaque picture and mirrored mask to be made when they are
// needed; the extraction copies must then hold the same pictures as from a load that made them
// at once, and stay hidden without drawing brushes.
TEST_F(LoadPlanTest, ExtractionPicturesMadeLaterAreTheSame) {
  const TileTable cells = MakeTable({
      Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "XY", "BMP", "5"}),
      Row({"3", "4", "9", "0", "-1", "2", "0", "B.RLE", "X ", "RLE", "5"}),
      Row({"5", "4", "0", "0", "0", "0", "0", "B.RLE", " Y", "RLE", "1"}),
      Row({"7", "8", "0", "0", "0", "0", "0", "C.RLE", "", "RLE", "1"}),
  });
  TileTable eager_table = cells;
  TileTable later_table = cells;
  TileLoadMode later;
  later.extraction_pictures_later = true;
  const TileLoadResult eager = PlanTileLoad(eager_table, 4, store_, NoneYet);
  PictureStore later_store(game_.Path());
  const TileLoadResult lazy = PlanTileLoad(later_table, 4, later_store, NoneYet, {}, later);
  ASSERT_FALSE(eager.error);
  ASSERT_FALSE(lazy.error);
  EXPECT_EQ(eager_table.Rows(), later_table.Rows());
  EXPECT_EQ(eager.stacking, lazy.stacking);
  ASSERT_EQ(lazy.placements.size(), 4u);
  EXPECT_TRUE(lazy.placements[1].picture.isNull()) << "an RLE tile's opaque picture waits";

  TileStack eager_map(QImage::Format_ARGB32_Premultiplied);
  TileStack eager_copies(QImage::Format_ARGB32_Premultiplied);
  TileStack lazy_map(QImage::Format_ARGB32_Premultiplied);
  TileStack lazy_copies(QImage::Format_ARGB32_Premultiplied);
  PlaceTilePictures(eager.placements, eager_map, &eager_copies);
  PlaceTilePictures(lazy.placements, lazy_map, &lazy_copies);
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(lazy_map.Find(TilePicture::Role::kImage, n)->Render(),
              eager_map.Find(TilePicture::Role::kImage, n)->Render());
    const TilePicture* copy = lazy_copies.Copy(TilePicture::Role::kImageM, n);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->Opaque(), eager_copies.Copy(TilePicture::Role::kImageM, n)->Opaque());
    EXPECT_EQ(copy->Key(), eager_copies.Copy(TilePicture::Role::kImageM, n)->Key());
    const TilePicture* mask = lazy_copies.Copy(TilePicture::Role::kMaskM, n);
    ASSERT_EQ(mask != nullptr, n > 0);
    if (!mask) continue;
    EXPECT_EQ(mask->Picture(), eager_copies.Copy(TilePicture::Role::kMaskM, n)->Picture());
    EXPECT_EQ(mask->Render(), eager_copies.Copy(TilePicture::Role::kMaskM, n)->Render());
  }
  // Asked for again, an opaque picture is not made again.
  EXPECT_EQ(lazy_copies.Copy(TilePicture::Role::kImageM, 1)->Opaque().cacheKey(),
            lazy_copies.Copy(TilePicture::Role::kImageM, 1)->Opaque().cacheKey());
  // Shown, the copies draw what the eager ones draw.
  QImage lazy_drawn(12, 12, QImage::Format_ARGB32_Premultiplied);
  lazy_drawn.fill(Qt::transparent);
  QImage eager_drawn = lazy_drawn;
  for (int n = 0; n < 4; ++n) {
    lazy_copies.Copy(TilePicture::Role::kImageM, n)->show();
    eager_copies.Copy(TilePicture::Role::kImageM, n)->show();
    if (n > 0) {
      lazy_copies.Copy(TilePicture::Role::kMaskM, n)->show();
      eager_copies.Copy(TilePicture::Role::kMaskM, n)->show();
    }
  }
  lazy_copies.Draw(lazy_drawn, QPoint(0, 0), QRect(0, 0, 12, 12));
  eager_copies.Draw(eager_drawn, QPoint(0, 0), QRect(0, 0, 12, 12));
  EXPECT_EQ(lazy_drawn, eager_drawn);
}

// The extraction copies are only recorded at the load and made when asked for, in any order: made,
// they stand where the load placed them, show what the map showed at the load, and stack among
// themselves as the tile pictures do, whether the load stacked them or stopped before.
TEST_F(LoadPlanTest, CopiesMadeWhenAskedForStackAsTheLoadPlacedThem) {
  for (const bool stacked : {true, false}) {
    SCOPED_TRACE(stacked);
    TileTable table = MakeTable({
        Row({"0", "0", "6", "0", "0", "0", "0", "A.BMP", "", "BMP", "5"}),
        Row({"2", "1", "0", "0", "-1", "0", "0", "B.RLE", "X ", "RLE", "1"}),
        Row({"1", "2", "0", "5", "0", "0", "0", "C.RLE", "", "RLE", "9"}),
        Row({"3", "0", "0", "0", "0", "0", "0", "A.BMP", " Y", "BMP", "1"}),
        Row({"", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "1"}),
    });
    const TileLoadResult load = LoadForWindow(table);
    ASSERT_FALSE(load.error);
    TileStack map(QImage::Format_ARGB32_Premultiplied);
    TileStack copies(QImage::Format_ARGB32_Premultiplied);
    PlaceTilePictures(load.placements, map, &copies);
    if (stacked) {
      EXPECT_FALSE(StackTilePictures(load.stacking, map, &copies));
    }

    using Role = TilePicture::Role;
    EXPECT_EQ(copies.Count(Role::kImageM), 4);
    EXPECT_EQ(copies.Count(Role::kMaskM), 2);
    for (int n = 0; n < 5; ++n) {
      EXPECT_EQ(copies.Find(Role::kImageM, n), nullptr) << "nothing is made at the load";
      EXPECT_EQ(copies.HasCopies(n), n < 4) << n;
    }
    EXPECT_EQ(copies.Copy(Role::kImageM, 4), nullptr);
    // What the map does later is not the copies' concern.
    map.Find(Role::kImage, 3)->SetGeometry(0, 0, 1, 1);
    for (int n = 3; n >= 0; --n) {
      TilePicture* copy = copies.Copy(Role::kImageM, n);
      ASSERT_NE(copy, nullptr);
      EXPECT_FALSE(copy->isVisible());
      EXPECT_EQ(copies.Find(Role::kImageM, n), copy);
      EXPECT_EQ(copies.Copy(Role::kImageM, n), copy) << "made once";
      EXPECT_EQ(copies.Find(Role::kMaskM, n) != nullptr, n == 1 || n == 2);
      copy->show();
    }
    EXPECT_EQ(copies.Count(Role::kImageM), 4);
    EXPECT_EQ(copies.Count(Role::kMaskM), 2);
    EXPECT_EQ(copies.Find(Role::kImageM, 3)->Rect(), QRect(3, 0, 4, 4));
    map.Find(Role::kImage, 3)->SetGeometry(3, 0, 4, 4);
    QImage map_drawn(12, 12, QImage::Format_ARGB32_Premultiplied);
    map_drawn.fill(Qt::white);
    QImage copies_drawn = map_drawn;
    map.Draw(map_drawn, QPoint(0, 0), QRect(0, 0, 12, 12));
    copies.Draw(copies_drawn, QPoint(0, 0), QRect(0, 0, 12, 12));
    EXPECT_EQ(copies_drawn, map_drawn);

    copies.Clear();
    EXPECT_FALSE(copies.HasCopies(0));
    EXPECT_EQ(copies.Copy(Role::kImageM, 0), nullptr);
    EXPECT_EQ(copies.Count(Role::kImageM), 0);
  }
}

// The recorded copies stand where the load placed the tiles, whatever then becomes of the map's
// tile pictures whose places they share: moved, given another start point, replaced, cleared,
// destroyed, or the copies told to read another map's places.
TEST_F(LoadPlanTest, RecordedCopiesKeepTheLoadsPlacesWhateverTheMapDoes) {
  using Role = TilePicture::Role;
  const std::vector<
      std::pair<const char*, std::function<void(std::unique_ptr<TileStack>&, TileStack&)>>>
      cases = {
          {"moved", [](auto& map, auto&) { map->Find(Role::kImage, 1)->SetGeometry(9, 9, 1, 1); }},
          {"new start point",
           [](auto& map, auto&) {
             TilePicture* image = map->Find(Role::kImage, 1);
             image->SetPicture(image->Picture(), 7, 7);
           }},
          {"replaced", [](auto& map, auto&) { map->Create(Role::kImage, 1); }},
          {"cleared", [](auto& map, auto&) { map->Clear(); }},
          {"destroyed", [](auto& map, auto&) { map.reset(); }},
          {"another map",
           [](auto&, TileStack& copies) {
             static TileStack other(QImage::Format_ARGB32_Premultiplied);
             copies.ReadCopyPlacesFrom(&other);
           }},
      };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    TileTable table = MakeTable({
        Row({"0", "0", "6", "0", "0", "0", "0", "A.BMP", "", "BMP", "5"}),
        Row({"2", "1", "0", "3", "-1", "0", "0", "B.RLE", "X ", "RLE", "1"}),
    });
    const TileLoadResult load = LoadForWindow(table);
    ASSERT_FALSE(load.error);
    auto map = std::make_unique<TileStack>(QImage::Format_ARGB32_Premultiplied);
    TileStack copies(QImage::Format_ARGB32_Premultiplied);
    PlaceTilePictures(load.placements, *map, &copies);
    TileStack expected(QImage::Format_ARGB32_Premultiplied);
    TileStack expected_map(QImage::Format_ARGB32_Premultiplied);
    PlaceTilePictures(load.placements, expected_map, &expected);
    change(map, copies);
    for (const Role role : {Role::kImageM, Role::kMaskM}) {
      const TilePicture* copy = copies.Copy(role, 1);
      const TilePicture* want = expected.Copy(role, 1);
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->Bounds(), want->Bounds());
      EXPECT_EQ(std::pair(copy->StartX(), copy->StartY()),
                std::pair(want->StartX(), want->StartY()));
      EXPECT_EQ(copy->Render(), want->Render());
    }
  }
  // Recorded again from a load onto the map cleared before, a tile's copy stands where that load
  // placed it, not where the map's tile stood when cleared.
  TileTable first = MakeTable({Row({"2", "1", "0", "3", "0", "0", "0", "A.BMP", "", "BMP", "1"})});
  TileTable second = MakeTable({Row({"7", "5", "0", "3", "0", "0", "0", "A.BMP", "", "BMP", "1"})});
  TileStack map(QImage::Format_ARGB32_Premultiplied);
  TileStack copies(QImage::Format_ARGB32_Premultiplied);
  PlaceTilePictures(LoadForWindow(first).placements, map, &copies);
  map.Clear();
  PlaceTilePictures(LoadForWindow(second).placements, map, &copies);
  EXPECT_EQ(copies.Copy(Role::kImageM, 0)->Rect(), map.Find(Role::kImage, 0)->Rect());
  EXPECT_EQ(copies.Copy(Role::kImageM, 0)->Rect().topLeft(), QPoint(7, 5));
}

// Stacking brings the tiles forward as BringToFront and BringCopiesToFront called entry by entry
// would: the same stacking places for the tile pictures, for copies made and only recorded, and
// for what comes after; entries of tile -1 passed over, a tile listed twice brought twice, and the
// first entry whose controls are missing stopping the stacking there with its message.
TEST_F(LoadPlanTest, StackingBringsTilesForwardAsEntryByEntry) {
  using Role = TilePicture::Role;
  const struct {
    const char* name;
    std::vector<StackEntry> order;
    std::optional<QString> message;
  } cases[] = {
      {"every tile", {{3, 1}, {-1, 0}, {0, 5}, {5, 2}, {1, 1}, {2, 0}}, std::nullopt},
      {"a few", {{5, 0}, {2, 3}}, std::nullopt},
      {"none", {}, std::nullopt},
      {"a tile without a picture", {{1, 0}, {-1, 2}, {4, 7}, {0, 1}}, QStringLiteral("2: 4 7")},
      {"a tile past the last", {{2, 0}, {3, 0}, {40, 1}}, QStringLiteral("2: 40 1")},
      {"listed twice", {{1, 0}, {0, 0}, {1, 0}, {3, 1}}, std::nullopt},
      {"listed twice, then missing", {{1, 0}, {1, 0}, {4, 2}, {0, 0}}, QStringLiteral("2: 4 2")},
      {"a tile far past the last",
       {{3, 0}, {2000000000, 5}, {0, 1}},
       QStringLiteral("1: 2000000000 5")},
  };
  TileTable table = MakeTable({
      Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"1", "0", "0", "0", "0", "0", "0", "B.RLE", "", "RLE", "0"}),
      Row({"2", "0", "0", "0", "0", "0", "0", "A.BMP", "X ", "BMP", "0"}),
      Row({"3", "0", "0", "0", "0", "0", "0", "C.RLE", "", "RLE", "0"}),
      Row({"", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"5", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
  });
  const TileLoadResult load = LoadForWindow(table);
  ASSERT_FALSE(load.error);
  // The stacking places of every control once stacked, the copies made after it included, and
  // of a control brought forward last.
  const auto places = [&](bool entry_by_entry, const std::vector<StackEntry>& order,
                          std::optional<QString>& message) {
    TileStack map(QImage::Format_ARGB32_Premultiplied);
    TileStack copies(QImage::Format_ARGB32_Premultiplied);
    PlaceTilePictures(load.placements, map, &copies);
    copies.Copy(Role::kImageM, 3);  // made before the stacking
    if (!entry_by_entry) {
      message = StackTilePictures(order, map, &copies);
    } else {
      message.reset();
      for (size_t i = 0; i < order.size() && !message; ++i) {
        const StackEntry& entry = order[i];
        if (entry.tile < 0) continue;
        TilePicture* image = map.Find(Role::kImage, entry.tile);
        if (!image || !copies.HasCopies(entry.tile)) {
          message = StackingMissingText(static_cast<int>(i), entry);
          break;
        }
        map.BringToFront(image);
        copies.BringCopiesToFront(entry.tile);
      }
    }
    std::vector<double> z;
    for (int n = 0; n < 6; ++n) {
      for (TilePicture* picture : {map.Find(Role::kImage, n), copies.Copy(Role::kImageM, n),
                                   copies.Copy(Role::kMaskM, n)}) {
        z.push_back(picture ? picture->zValue() : -1);
      }
    }
    map.BringToFront(map.Find(Role::kImage, 0));
    copies.BringCopiesToFront(0);
    z.push_back(map.Find(Role::kImage, 0)->zValue());
    z.push_back(copies.Find(Role::kImageM, 0)->zValue());
    return z;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<QString> message;
    std::optional<QString> expected_message;
    const std::vector<double> stacked = places(false, c.order, message);
    EXPECT_EQ(stacked, places(true, c.order, expected_message));
    EXPECT_EQ(message, expected_message);
    EXPECT_EQ(message, c.message);
  }
}

// What a load hands out and leaves, in the order it does so, for comparing two ways of loading.
struct LoadTrace {
  std::vector<std::string> calls;  // "progress n" and each placement's fields
  std::vector<TileRow> rows;
  std::vector<StackEntry> stacking;
  std::string error;
  std::vector<std::string> skipped;

  bool operator==(const LoadTrace&) const = default;
};

std::string PlacementText(const TilePlacement& p) {
  std::string text = std::to_string(p.tile);
  for (const int64_t value : std::initializer_list<int64_t>{
           p.x, p.y, p.width, p.height, p.start_x, p.start_y, int64_t{p.key.value_or(1)},
           static_cast<int64_t>(p.kind), static_cast<int64_t>(p.complete), p.map_picture.cacheKey(),
           p.picture.cacheKey(), p.mask.cacheKey()}) {
    text += ' ' + std::to_string(value);
  }
  return text;
}

// The load planned on a thread of its own while the calling thread makes the controls must hand
// over what the load on one thread does, in the same order and on the calling thread, and leave
// the same table: over thousands of tiles (many batches, more than the queue holds), rows read
// from their lines and edited rows, sizes filled in, tiles that already have pictures, and a
// walk stopped by an unreadable file or a bad cell, or going on without unreadable files; the word
// that every placement is made comes last, and only before a stacking order.
TEST_F(LoadPlanTest, PlannedAlongsideIsPlannedAlone) {
  constexpr int kTiles = 12000;
  struct Case {
    const char* name;
    int bad_tile;          // -1: none
    const char* bad_file;  // the bad tile's file, or nullptr for a bad Height cell
    bool skipping;
  };
  const Case cases[] = {
      {"whole", -1, nullptr, false},          {"unreadable file", 9000, "NONE.BMP", false},
      {"missing mask", 5000, "A.RLE", false}, {"bad cell", 10500, nullptr, false},
      {"skipping", 9000, "NONE.BMP", true},
  };
  const char* const files[] = {"A.BMP", "B.RLE", "C.RLE", "B.BMP", "-"};
  const char* const mirrors[] = {"   ", "X  ", " Y ", "XY "};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MissionDocument doc;
    std::vector<std::string> lines;
    for (int n = 0; n < kTiles; ++n) {
      if (n % 700 == 0) lines.push_back("POLY \"A\",1,2," + std::to_string(n % 9) + ",4,5");
      const bool bad = n == c.bad_tile || (c.skipping && n == kTiles - 5);
      const std::string file = bad && c.bad_file ? c.bad_file : files[n % 5];
      // Sizes of 0 are filled in from the pictures, others are kept.
      const std::string size = n % 3 == 0 ? "0" : std::to_string(n % 7);
      lines.push_back("TILE " + std::to_string(n) + "," + std::to_string(n % 50) + "," + size +
                      "," + size + "," + std::to_string(n % 5 - 2) + ",1,0,\"" + file + "\",\"" +
                      mirrors[n % 4] + "\"");
    }
    doc.lines = lines;
    IndexMission(doc);
    TileTable filled;
    FillTileTable(doc, filled);
    // Edited rows are read from their cells: an empty size is filled in too, or is a bad cell.
    for (int row = 10; row < kTiles; row += 997) filled.SetCell(row, kColWidth, "");
    if (c.bad_tile >= 0 && !c.bad_file) {
      filled.SetCell(c.bad_tile + 1, kColWidth, "");
      filled.SetCell(c.bad_tile + 1, kColHeight, "h");
    }
    const auto has_picture = [](int tile) { return tile % 1500 == 7; };

    const auto load = [&](bool alongside) {
      LoadTrace trace;
      TileTable table = filled;
      const std::thread::id caller = std::this_thread::get_id();
      TileLoadMode mode;
      mode.extraction_pictures_later = !c.skipping;
      mode.map_pictures_only = c.skipping;
      if (c.skipping) mode.skipped_files = &trace.skipped;
      mode.place = [&](const TilePlacement& placement) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        trace.calls.push_back(PlacementText(placement));
        // Keys handed with a placement are its pictures' own.
        if (placement.keys) {
          EXPECT_EQ(*placement.keys, (std::array<qint64, 3>{placement.map_picture.cacheKey(),
                                                            placement.picture.cacheKey(),
                                                            placement.mask.cacheKey()}));
        }
      };
      const auto progress = [&](int tile) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        trace.calls.push_back("progress " + std::to_string(tile));
      };
      mode.placed_all = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        trace.calls.push_back("placed all");
      };
      const TileLoadResult result =
          alongside ? PlanTileLoadAlongside(table, kTiles, store_, has_picture, progress, mode)
                    : PlanTileLoad(table, kTiles, store_, has_picture, progress, mode);
      EXPECT_TRUE(result.placements.empty());
      trace.rows = table.Rows();
      trace.stacking = result.stacking;
      trace.error = ErrorText(result);
      return trace;
    };
    const LoadTrace alone = load(false);
    const LoadTrace alongside = load(true);
    EXPECT_EQ(alone.error.empty(), c.bad_tile < 0 || c.skipping);
    EXPECT_EQ(alone.stacking.empty(), !alone.error.empty());
    // Told once every placement is made, when the stacking order follows.
    EXPECT_EQ(alone.calls.back() == "placed all", alone.error.empty());
    EXPECT_NE(alone.rows, filled.Rows()) << "sizes were filled in";
    EXPECT_TRUE(alone == alongside);
    EXPECT_EQ(alone.calls.size(), alongside.calls.size());
    for (size_t i = 0; i < std::min(alone.calls.size(), alongside.calls.size()); ++i) {
      ASSERT_EQ(alone.calls[i], alongside.calls[i]) << i;
    }
  }
  // A caller that gives up halfway (its `place` throws) stops the planning thread.
  TileTable table = MakeTable(std::vector<TileRow>(
      kTiles, Row({"0", "0", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"})));
  int placed = 0;
  TileLoadMode mode;
  mode.place = [&](const TilePlacement&) {
    if (++placed == 3000) throw std::runtime_error("given up");
  };
  EXPECT_THROW(PlanTileLoadAlongside(table, kTiles, store_, NoneYet, {}, mode), std::runtime_error);
  EXPECT_EQ(placed, 3000);
}

TEST(TileStackTest, HeldChangesAreReportedOnceUnited) {
  std::vector<QRect> reported;
  TileStack stack(QImage::Format_ARGB32_Premultiplied,
                  [&](const QRect& rect) { reported.push_back(rect); });
  {
    const HeldChanges hold(&stack);
    const HeldChanges nested(&stack);
    stack.Create(TilePicture::Role::kImage, 0)->SetGeometry(0, 0, 4, 4);
    stack.Create(TilePicture::Role::kImage, 1)->SetGeometry(10, 20, 2, 2);
    stack.Create(TilePicture::Role::kImage, 2)->SetGeometry(50, 50, -1, 3);  // shows nothing
  }
  EXPECT_EQ(reported, std::vector<QRect>{QRect(0, 0, 12, 22)});
  stack.Find(TilePicture::Role::kImage, 0)->hide();
  EXPECT_EQ(reported.back(), QRect(0, 0, 4, 4)) << "unheld changes are reported at once";
}

// A start point past the 32-bit range and a step of its own are kept as given, through every
// change of them, and drawn with: a far start point draws as the near one a whole number of
// picture sizes away.
TEST(TileStackTest, FarStartPointsAndOwnStepsAreKeptAndDrawn) {
  using Role = TilePicture::Role;
  QImage picture(2, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, qRgb(40 * x, 50 * y, 7));
  }
  TileStack far_stack(QImage::Format_ARGB32_Premultiplied);
  TileStack near_stack(QImage::Format_ARGB32_Premultiplied);
  TilePicture* far = far_stack.Create(Role::kImage, 0);
  TilePicture* near = near_stack.Create(Role::kImage, 0);
  const auto drawn = [](const TileStack& stack) {
    QImage out(9, 11, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    stack.Draw(out, QPoint(0, 0), out.rect());
    return out;
  };
  const int64_t far_x = -(int64_t{1} << 40) - 1;  // -1 and a multiple of 2
  const int64_t far_y = -(int64_t{3} << 33) - 1;  // -1 and a multiple of 3
  for (const QSize step : {QSize(), QSize(3, 4)}) {
    SCOPED_TRACE(step.width());
    for (TilePicture* tile : {far, near}) tile->SetGeometry(0, 0, 9, 11);
    far->SetPicture(picture, far_x, far_y, step);
    EXPECT_EQ(std::pair(far->StartX(), far->StartY()), std::pair(far_x, far_y));
    near->SetPicture(picture, step.isValid() ? far_x : -1, -1, step);
    EXPECT_EQ(far->Render(), near->Render());
    EXPECT_EQ(drawn(far_stack), drawn(near_stack));
    far->SetPicture(picture, 5, -1, step);
    near->SetPicture(picture, 5, -1, step);
    EXPECT_EQ(std::pair(far->StartX(), far->StartY()), std::pair(int64_t{5}, int64_t{-1}));
    EXPECT_EQ(far->Render(), near->Render());
  }
  // A step of its own is drawn with, and goes when none is given.
  far->SetPicture(picture, 0, 0, QSize(3, 4));
  near->SetPicture(picture, 0, 0);
  EXPECT_NE(far->Render(), near->Render());
  far->SetPicture(picture, 0, 0);
  EXPECT_EQ(far->Render(), near->Render());
}

// The files read ahead are those the load asks for, in the order it first meets them: a file cell
// beginning with "-", a name without "." and a kind other than "BMP" or "RLE" (in capitals) read
// nothing, an RLE tile reads its picture and then
// its mask, and the list ends where the table's fill stops, at a line that does not read. The
// variants the load makes of them are listed once each, after their files: an RLE tile's keyed
// picture, mirrored or not, and a BMP tile's mirrored picture.
TEST(PictureFilesOfMissionTest, TheFilesTheLoadReadsInItsOrder) {
  MissionDocument doc;
  doc.lines = MissionLines{
      "POLY \"A\",1,2,3,4,5",
      "TILE 1,2,0,0,0,0,0,\"B.RLE\",\"\"",
      "TILE 1,2,0,0,0,0,0,\"A.BMP\",\"\"",
      "TILE 1,2,0,0,0,0,0,\"-C.BMP\",\"\"",
      "TILE 1,2,0,0,0,0,0,\"NODOT\",\"\"",
      "TILE 1,2,0,0,0,0,0,\"B.BMP\",\"X\"",
      "TILE 1,2,0,0,0,0,0,\"a.bmp\",\"\"",
      "TILE 1,2,0,0,0,0,0,\"a.BMP\",\"\"",
      "TILE 1,2,0,0,0,0,0,\"B.RLE\",\"\"",
      "TILE 1,2,0,0,0,0,0,\"B.RLE\",\"XY\"",
      "TILE 1,2,0,0,0,0,0,\"B.BMP\",\"X\"",
      "TILE 1,2,0,0,0,0,0,\"D.TGA\",\"\"",
      "TILE x,2,0,0,0,0,0,\"E.BMP\",\"\"",
      "TILE 1,2,0,0,0,0,0,\"F.BMP\",\"\"",
  };
  IndexMission(doc);
  EXPECT_EQ(PictureFilesOfMission(doc.lines, doc.tiles),
            (std::vector<std::string>{"B.BMP", "B.MASK.BMP", "A.BMP", "a.BMP"}));

  const PicturesToRead read = PicturesOfMission(doc.lines, doc.tiles, true);
  EXPECT_EQ(read.names, PictureFilesOfMission(doc.lines, doc.tiles));
  struct Expected {
    std::string picture;
    std::string mask;
    Mirror mirror;
    size_t after_names;
  };
  const Expected expected[] = {{"B.BMP", "B.MASK.BMP", {}, 2},
                               {"B.BMP", "", {true, false}, 3},
                               {"B.BMP", "B.MASK.BMP", {true, true}, 4}};
  ASSERT_EQ(read.variants.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.variants[i].picture, expected[i].picture);
    EXPECT_EQ(read.variants[i].mask, expected[i].mask);
    EXPECT_EQ(read.variants[i].mirror, expected[i].mirror);
    EXPECT_EQ(read.variants[i].after_names, expected[i].after_names);
  }
  EXPECT_TRUE(PicturesOfMission(doc.lines, doc.tiles, false).variants.empty());

  // From the lines alone, before the mission is indexed, the list is the same: other statements
  // between the tiles, and tiles before the first figure, are no tiles more or less.
  const auto same = [](const PicturesToRead& a, const PicturesToRead& b) {
    if (a.names != b.names || a.variants.size() != b.variants.size()) return false;
    for (size_t i = 0; i < a.variants.size(); ++i) {
      const VariantToMake& x = a.variants[i];
      const VariantToMake& y = b.variants[i];
      if (x.picture != y.picture || x.mask != y.mask || !(x.mirror == y.mirror) ||
          x.after_names != y.after_names) {
        return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(same(PicturesOfMission(doc.lines, true), read));
  std::vector<std::string> interleaved = {"TILE 1,2,0,0,0,0,0,\"G.BMP\",\"\"", "; a remark"};
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    interleaved.emplace_back(doc.lines[i]);
    if (i % 3 == 0) interleaved.push_back("POINT 1,2");
  }
  MissionDocument other;
  other.lines = MissionLines(interleaved);
  IndexMission(other);
  for (const bool with_variants : {true, false}) {
    EXPECT_TRUE(same(PicturesOfMission(other.lines, with_variants),
                     PicturesOfMission(other.lines, other.tiles, with_variants)));
  }
  EXPECT_EQ(PicturesOfMission(other.lines, false).names.front(), "G.BMP");
}

}  // namespace
}  // namespace vesk
