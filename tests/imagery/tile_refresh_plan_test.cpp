#include "imagery/tile_refresh_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "imagery/picture_fixtures.h"

namespace vesk {
namespace {

using test::DistinctPicture;
using test::MakeTable;
using test::Row;
using test::SaveBmp;

// The pictures A (also saved under the name A.RLE), B (its mask black at (3, 1)) and C.
class RefreshPlanTest : public test::PictureGameTest {
 protected:
  RefreshPlanTest() : PictureGameTest({3, 1}) { SaveBmp(game_, "A.RLE", a_); }

  // Refreshes with tile pictures for every tile of `existing`, with their keys.
  TileRefreshResult Refresh(const TileTable& table,
                            const std::map<int, std::optional<QRgb>>& existing) {
    return PlanTileRefresh(table, store_, [&](int tile) {
      auto it = existing.find(tile);
      return it == existing.end() ? ExistingTile{} : ExistingTile{true, it->second};
    });
  }
};

TEST_F(RefreshPlanTest, RedrawsFromTheCellsAsTheyStand) {
  const TileTable table = MakeTable({
      Row({"200", "50", "10", "0", "-1", "-1", "0", "A.BMP", "", "BMP", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "B.RLE", "X", "RLE", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "A.BMP", "", "BMP", "0"}),  // no tile picture
      Row({"", "0", "8", "8", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"0", "0", "8", "8", "0", "0", "0", "-A.BMP", "", "BMP", "0"}),
  });
  const TileTable before = table;
  const TileRefreshResult result =
      Refresh(table, {{0, std::nullopt}, {1, std::nullopt}, {3, std::nullopt}, {4, std::nullopt}});
  ASSERT_FALSE(result.error);
  ASSERT_EQ(result.tiles.size(), 2u);

  const TileRefresh& moved = result.tiles[0];
  EXPECT_EQ(moved.tile, 0);
  // A Height of 0 stays 0; a negative shift adds the tile's new size, not the picture's.
  EXPECT_EQ(std::tie(moved.x, moved.y, moved.width, moved.height), std::tuple(200, 50, 10, 0));
  EXPECT_EQ(std::tie(moved.start_x, moved.start_y), std::tuple(int64_t{-9}, int64_t{-1}));
  EXPECT_TRUE(moved.drawn);
  EXPECT_EQ(moved.map_picture, a_);
  EXPECT_FALSE(moved.key);

  // The key comes from the unflipped picture; only the picture is flipped.
  const TileRefresh& rle = result.tiles[1];
  ASSERT_TRUE(rle.key);
  EXPECT_EQ(*rle.key, b_.pixel(3, 1));
  EXPECT_EQ(rle.map_picture, MakeKeyTransparent(Mirrored(b_, {true, false}), b_.pixel(3, 1)));
  EXPECT_EQ(table.Rows(), before.Rows());
}

// A tile whose file the load could not read has not had its size from its picture: an empty or
// "0" size cell takes it now, as the load would have; a tile that shows a picture keeps 0 as 0.
TEST_F(RefreshPlanTest, ATileWithoutPictureYetTakesItsSizeFromThePicture) {
  const TileTable table = MakeTable({
      Row({"1", "2", "0", "", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"1", "2", "3", "0", "-1", "0", "0", "A.BMP", "", "BMP", "0"}),
      Row({"1", "2", "0", "0", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
  });
  const TileRefreshResult result = PlanTileRefresh(table, store_, [](int tile) {
    ExistingTile existing{true, std::nullopt};
    existing.has_picture = tile == 2;
    return existing;
  });
  ASSERT_FALSE(result.error);
  ASSERT_EQ(result.tiles.size(), 3u);
  struct Expected {
    int32_t width, height;
    bool width_from_picture, height_from_picture;
    int64_t start_x;
  };
  const Expected expected[] = {
      {a_.width(), a_.height(), true, true, 0},
      {3, a_.height(), false, true, -2},  // a negative shift adds the tile's width
      {0, 0, false, false, 0},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TileRefresh& tile = result.tiles[i];
    EXPECT_EQ(std::tie(tile.width, tile.height, tile.width_from_picture, tile.height_from_picture,
                       tile.start_x),
              std::tie(expected[i].width, expected[i].height, expected[i].width_from_picture,
                       expected[i].height_from_picture, expected[i].start_x));
    EXPECT_TRUE(tile.drawn);
  }
}

TEST_F(RefreshPlanTest, StartPointsOfLoadAndRefreshDifferOnlyForNegativeShifts) {
  // A 64-pixel picture, a tile 150 wide, sh.left -10: the refresh starts at -140 (the load at
  // -54); with the tile 64 wide both start at -54.
  SaveBmp(game_, "WIDE.BMP", DistinctPicture(64, 4));
  const TileTable table = MakeTable({
      Row({"0", "0", "150", "4", "-10", "0", "0", "WIDE.BMP", "", "BMP", "0"}),
      Row({"0", "0", "64", "4", "-10", "0", "0", "WIDE.BMP", "", "BMP", "0"}),
      Row({"0", "0", "150", "4", "10", "0", "0", "WIDE.BMP", "", "BMP", "0"}),
  });
  const TileRefreshResult result = Refresh(table, {{0, {}}, {1, {}}, {2, {}}});
  ASSERT_EQ(result.tiles.size(), 3u);
  EXPECT_EQ(result.tiles[0].start_x, -140);
  EXPECT_EQ(result.tiles[1].start_x, -54);
  EXPECT_EQ(result.tiles[2].start_x, -10);
}

TEST_F(RefreshPlanTest, TheFormatCellNamesTheKind) {
  const QRgb old_key = qRgb(1, 2, 3);
  const TileTable table = MakeTable({
      // RLE edited to BMP: the file cell's own file is read as a BMP picture, and the tile keeps
      // the transparency it had.
      Row({"0", "0", "4", "4", "0", "0", "0", "A.RLE", "", "BMP", "0"}),
      Row({"0", "0", "4", "4", "0", "0", "0", "A.RLE", "", "BMP", "0"}),
      // A format that is neither: nothing drawn, the refresh goes on.
      Row({"0", "0", "4", "4", "0", "0", "0", "A.BMP", "", "bmp", "0"}),
      Row({"0", "0", "4", "4", "0", "0", "0", "B.BMP", "", "RLE", "0"}),
  });
  const TileRefreshResult result =
      Refresh(table, {{0, old_key}, {1, std::nullopt}, {2, old_key}, {3, std::nullopt}});
  ASSERT_FALSE(result.error) << result.error->what();
  ASSERT_EQ(result.tiles.size(), 4u);
  EXPECT_EQ(result.tiles[0].key, old_key);
  EXPECT_EQ(result.tiles[0].map_picture, MakeKeyTransparent(a_, old_key));
  EXPECT_EQ(result.tiles[1].key, std::nullopt);
  EXPECT_EQ(result.tiles[1].map_picture, a_);
  EXPECT_TRUE(result.tiles[2].drawn);
  EXPECT_TRUE(result.tiles[2].map_picture.isNull());
  EXPECT_EQ(result.tiles[2].key, old_key);
  EXPECT_EQ(result.tiles[3].key, b_.pixel(3, 1));
  // A.RLE, B.BMP and B.MASK.BMP, each once.
  EXPECT_EQ(store_.FilesRead(), 3);
}

TEST_F(RefreshPlanTest, TheLastKeyOfThisRefreshCarriesOn) {
  const TileTable table = MakeTable({
      Row({"0", "0", "4", "4", "0", "0", "0", "C.RLE", "", "RLE", "0"}),
      Row({"0", "0", "4", "4", "0", "0", "0", "B.RLE", "", "RLE", "0"}),
      Row({"0", "0", "4", "4", "0", "0", "0", "C.RLE", "", "RLE", "0"}),
  });
  const TileRefreshResult result = Refresh(table, {{0, qRgb(9, 9, 9)}, {1, {}}, {2, {}}});
  ASSERT_EQ(result.tiles.size(), 3u);
  EXPECT_EQ(result.tiles[0].key, qRgb(0, 0, 0));
  EXPECT_EQ(result.tiles[1].key, b_.pixel(3, 1));
  EXPECT_EQ(result.tiles[2].key, b_.pixel(3, 1));
}

TEST_F(RefreshPlanTest, AFailureStopsAtItsRowWithTheTilePlaced) {
  struct Case {
    const char* name;
    int col;
    const char* cell;
    bool placed;
    std::string error;
  };
  const std::string missing =
      "Cannot open file \"" + game_.Path().toStdString() + "/NONE.BMP\". No such file or directory";
  const Case cases[] = {
      {"missing file", kColFile, "NONE.BMP", true, missing},
      {"bad shift", kColShiftUp, "up", true, "'up' is not a valid integer value"},
      {"bad height", kColHeight, "", false, "'' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileTable table = MakeTable({
        Row({"0", "0", "4", "4", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
        Row({"70", "80", "5", "6", "0", "0", "0", "B.RLE", "", "RLE", "0"}),
        Row({"0", "0", "4", "4", "0", "0", "0", "A.BMP", "", "BMP", "0"}),
    });
    table.SetCell(2, c.col, c.cell);
    const QRgb old_key = qRgb(7, 7, 7);
    const TileRefreshResult result = Refresh(table, {{0, {}}, {1, old_key}, {2, {}}});
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->what(), c.error);
    ASSERT_EQ(result.tiles.size(), c.placed ? 2u : 1u);
    EXPECT_TRUE(result.tiles[0].drawn);
    // Heard one by one, the tiles are the same, the stopped one included.
    const auto state = [](const TileRefresh& t) {
      return std::tuple(t.tile, t.drawn, t.x, t.y, t.width, t.height, t.key);
    };
    std::vector<decltype(state(result.tiles[0]))> heard;
    std::vector<decltype(state(result.tiles[0]))> listed;
    for (const TileRefresh& t : result.tiles) listed.push_back(state(t));
    const TileRefreshResult streamed = PlanTileRefresh(
        table, store_,
        [&](int tile) {
          return ExistingTile{true, tile == 1 ? std::optional(old_key) : std::nullopt};
        },
        [&](const TileRefresh& t) { heard.push_back(state(t)); });
    EXPECT_EQ(streamed.error->what(), c.error);
    EXPECT_TRUE(streamed.tiles.empty());
    EXPECT_EQ(heard, listed);
    if (!c.placed) continue;
    const TileRefresh& stopped = result.tiles[1];
    EXPECT_EQ(std::tie(stopped.x, stopped.y, stopped.width, stopped.height),
              std::tuple(70, 80, 5, 6));
    EXPECT_FALSE(stopped.drawn);
    EXPECT_EQ(stopped.key, old_key) << "transparency changes only when the tile is drawn";
  }
}

TEST_F(RefreshPlanTest, NothingBeforeAMissionIsOpened) {
  const TileTable empty;
  const TileRefreshResult result = Refresh(empty, {});
  EXPECT_TRUE(result.tiles.empty());
  EXPECT_FALSE(result.error);
}

}  // namespace
}  // namespace vesk
