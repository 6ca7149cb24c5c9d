#include "imagery/mission_session.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <stdexcept>
#include <string>
#include <vector>

#include "imagery/picture_fixtures.h"
#include "imagery/tile_placing.h"
#include "imagery/tile_stack.h"
#include "mission/mission_document.h"
#include "mission/mission_lines.h"

namespace vesk {
namespace {

using test::Crlf;
using test::DistinctPicture;
using test::SaveBmp;
using test::TempFolder;
using Role = TilePicture::Role;

constexpr char kTwoTiles[] =
    "POLY \"A\",0,0,0,0,2,0\nPOINT 0,0\nPOINT 4,0\n"
    "TILE 2, 1, 0, 0, 0, 0, 0, \"P.BMP\",\"   \"\n"
    "POLY \"B\",0,0,1,0,2,0\nPOINT 0,0\nPOINT 1,1\n"
    "TILE 0, 0, 5, 4, 0, 0, 0, \"Q.BMP\",\"   \"\n";

class MissionSessionTest : public testing::Test {
 protected:
  MissionSessionTest() {
    SaveBmp(game_, "P.BMP", DistinctPicture(3, 2, 1));
    SaveBmp(game_, "Q.BMP", DistinctPicture(2, 2, 2));
  }

  // The mission read and indexed from `text`, saved in the game folder.
  void Read(const char* text) {
    doc_.path = game_.Write("m.vol", Crlf(text));
    doc_.lines = SplitMissionLines(Crlf(text));
    IndexMission(doc_);
  }

  TempFolder game_;
  MissionDocument doc_;
  TileTable table_;
  TileStack map_{QImage::Format_RGB32};
  TileStack extraction_{QImage::Format_RGB32};
  MissionSession session_;
};

// The steps run in their order around the session's own work, and a step that throws ends the open
// there: the steps after it do not run, the open is told as ended, and the outlines left for later
// are not built until they are wanted, and then built there.
TEST_F(MissionSessionTest, OpenRunsTheStepsInOrderAndEndsOnAThrowingStep) {
  struct Case {
    const char* name;
    std::string throwing_step;
    std::vector<std::string> steps_run;
  };
  const std::vector<Case> cases = {
      {"every step", "", {"index", "outlines", "fill", "load"}},
      {"index fails", "index", {"index"}},
      {"fill fails", "fill", {"index", "outlines", "fill"}},
      {"load fails", "load", {"index", "outlines", "fill", "load"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc_ = {};
    doc_.path = game_.Write("m.vol", Crlf(kTwoTiles));
    doc_.lines = SplitMissionLines(Crlf(kTwoTiles));
    MissionSession session;
    std::vector<std::string> run;
    QObject::connect(&session, &MissionSession::OutlinesIndexed,
                     [&] { run.push_back("outlines"); });
    int opened = 0;
    QObject::connect(&session, &MissionSession::Opened, [&] { ++opened; });
    const auto step = [&](const std::string& name, std::function<void()> work = {}) {
      return [&run, &c, name, work] {
        run.push_back(name);
        if (work) work();
        if (c.throwing_step == name) throw std::runtime_error(name);
      };
    };
    MissionSession::OpenSteps steps;
    steps.index = step("index", [&] { IndexMission(doc_); });
    steps.fill = step("fill", [&] { FillTileTable(doc_, table_); });
    steps.load = step("load");
    if (c.throwing_step.empty()) {
      session.Open(doc_, doc_.path, game_.Path(), true, steps);
    } else {
      EXPECT_THROW(session.Open(doc_, doc_.path, game_.Path(), true, steps), std::runtime_error);
    }
    EXPECT_EQ(run, c.steps_run);
    EXPECT_EQ(opened, 1);
    const size_t outlines = c.throwing_step == "index" ? 0 : 2;
    EXPECT_EQ(session.OutlinesLeftForLater(), outlines > 0);
    EXPECT_EQ(session.Outlines().Outlines().size(), outlines);
    EXPECT_FALSE(session.OutlinesLeftForLater());
    // The picture files were looked up for following once the open got past the fill.
    const std::optional<MissionSession::FollowPlan> plan = session.TakeFollowPlan();
    const bool planned = c.throwing_step != "index" && c.throwing_step != "fill";
    ASSERT_EQ(plan.has_value(), planned);
    if (planned) EXPECT_EQ(plan->files.paths.size(), 2);
    EXPECT_FALSE(session.TakeFollowPlan());
  }
}

// The load places the tiles on the map and records their extraction copies, then stacks them; a
// picture that cannot be read stops it there, unstacked, the tiles before it placed.
TEST_F(MissionSessionTest, LoadPicturesPlacesAndStacksOrStopsAtAnUnreadablePicture) {
  struct Case {
    const char* name;
    const char* mission;
    std::vector<QRect> placed;
    bool error;
  };
  const std::vector<Case> cases = {
      {"both read", kTwoTiles, {QRect(2, 1, 3, 2), QRect(0, 0, 5, 4)}, false},
      {"second missing",
       "POLY \"A\",0,0,0,0,\n"
       "TILE 2, 1, 0, 0, 0, 0, 0, \"P.BMP\",\"   \"\n"
       "TILE 0, 0, 5, 4, 0, 0, 0, \"GONE.BMP\",\"   \"\n",
       {QRect(2, 1, 3, 2)},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read(c.mission);
    TileTable table;
    FillTileTable(doc_, table);
    TileStack map(QImage::Format_RGB32);
    TileStack extraction(QImage::Format_RGB32);
    MissionSession session;
    std::vector<int> heard;
    const MissionSession::LoadOutcome outcome =
        session.LoadPictures(table, static_cast<int>(doc_.tiles.size()), map, extraction,
                             game_.Path(), [&](int tile) { heard.push_back(tile); });
    EXPECT_EQ(outcome.error.has_value(), c.error);
    EXPECT_FALSE(outcome.stacking_text);
    EXPECT_EQ(heard, std::vector<int>{0});
    for (size_t n = 0; n < c.placed.size(); ++n) {
      const TilePicture* image = map.Find(Role::kImage, static_cast<int>(n));
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->Rect(), c.placed[n]);
      EXPECT_TRUE(extraction.HasCopies(static_cast<int>(n)));
    }
    // The pictures of the load are kept for a refresh.
    EXPECT_NE(session.Pictures(), nullptr);
    EXPECT_NE(session.TakePictures(), nullptr);
    EXPECT_EQ(session.Pictures(), nullptr);
  }
}

// Placing for drawing alone gives the map the controls the window's placing gives it, and lets the
// placements' pictures go.
TEST_F(MissionSessionTest, PlacingHandingOverMatchesThePlacingOfTheWindow) {
  std::vector<TilePlacement> placements(3);
  for (int n = 0; n < 3; ++n) {
    TilePlacement& place = placements[static_cast<size_t>(n)];
    place.tile = n;
    place.x = 10 * n;
    place.y = n;
    place.width = 4 + n;
    place.height = 3;
    place.start_x = n;
    place.key = n == 1 ? std::optional<QRgb>(qRgb(1, 2, 3)) : std::nullopt;
    place.map_picture = DistinctPicture(2, 2, n % 2);
    place.picture = place.map_picture;
  }
  PlaceTilePictures(placements, map_, nullptr);
  TileStack drawing(QImage::Format_RGB32);
  PlaceTilePicturesHandingOver(placements, drawing);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const TilePicture* shown = map_.Find(Role::kImage, n);
    const TilePicture* drawn = drawing.Find(Role::kImage, n);
    ASSERT_TRUE(shown && drawn);
    EXPECT_EQ(drawn->Rect(), shown->Rect());
    EXPECT_EQ(drawn->Render().convertToFormat(QImage::Format_RGB32),
              shown->Render().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(placements[static_cast<size_t>(n)].map_picture.isNull());
    EXPECT_TRUE(placements[static_cast<size_t>(n)].picture.isNull());
  }
}

}  // namespace
}  // namespace vesk
