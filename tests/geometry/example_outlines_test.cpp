// The example mission's figures lie on their pictures: what a newcomer sees first with the outlines
// shown must not look like a fault.

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <vector>

#include "geometry/mission_geometry.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "mission/mission_document.h"
#include "mission/mission_text.h"
#include "mission/tile_table.h"
#include "platform/code_page.h"

namespace vesk {
namespace {

int Cell(const TileTable& table, int row, int col) { return StrToInt(table.Cell(row, col)); }

// Every figure's outline: at least a third of its bounding rectangle lies on its tiles' pictures,
// and the part that does is centred in the rectangle (its centre within the middle third): an
// outline beside its pictures, or reaching off them to one side, fails.
TEST(ExampleOutlinesTest, EveryFigureOfTheExampleLiesOnItsPictures) {
  MissionDocument doc;
  ReadMissionFile(QStringLiteral(VESK_EXAMPLES_DIR "/mission.vol"), doc);
  IndexMission(doc);
  TileTable table;
  FillTileTable(doc, table);
  const int tile_count = static_cast<int>(doc.tiles.size());
  PictureStore store(QStringLiteral(VESK_EXAMPLES_DIR "/game"));
  const TileLoadResult load = PlanTileLoad(table, tile_count, store, [](int) { return false; });
  ASSERT_FALSE(load.error);

  const MissionGeometry geometry(doc);
  ASSERT_EQ(geometry.Outlines().size(), doc.polys.size());
  for (const PolyOutline& outline : geometry.Outlines()) {
    const std::string name = DecodeCp1251(doc.polys[outline.poly].name).toStdString();
    std::vector<QRect> pictures;
    for (int t = 0; t < tile_count; ++t) {
      if (doc.tiles[t].poly != outline.poly) continue;
      pictures.emplace_back(Cell(table, t + 1, kColX), Cell(table, t + 1, kColY),
                            Cell(table, t + 1, kColWidth), Cell(table, t + 1, kColHeight));
    }
    const QRect bounds = outline.bounds;
    int64_t covered = 0;
    int64_t sum_x = 0;
    int64_t sum_y = 0;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
      for (int x = bounds.left(); x <= bounds.right(); ++x) {
        if (std::none_of(pictures.begin(), pictures.end(),
                         [&](const QRect& r) { return r.contains(x, y); })) {
          continue;
        }
        ++covered;
        sum_x += x;
        sum_y += y;
      }
    }
    const int64_t area = int64_t{bounds.width()} * bounds.height();
    SCOPED_TRACE(name);
    ASSERT_GT(covered, 0);
    EXPECT_GE(covered * 3, area) << covered << " of " << area;
    const double centre_x = (sum_x / static_cast<double>(covered)) - bounds.center().x();
    const double centre_y = (sum_y / static_cast<double>(covered)) - bounds.center().y();
    EXPECT_LE(std::abs(centre_x), bounds.width() / 6.0);
    EXPECT_LE(std::abs(centre_y), bounds.height() / 6.0);
  }
}

}  // namespace
}  // namespace vesk
