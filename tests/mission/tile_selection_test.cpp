/*
 * Drives one tile selection through its own calls and through undoable edits of the mission
 * underneath, comparing the selected tiles and figures after each step. Both tests load the same
 * five-tile mission and work from a list of steps, where each step starts from the state the step
 * before it left. The first test also counts change signals; the second makes no selection calls
 * once its steps begin, so what moves there comes from the mission's edits.
 */
#include "mission/tile_selection.h"

#include <gtest/gtest.h>

#include "mission/commands/insert_tiles.h"
#include "mission/commands/move_tiles.h"
#include "mission/commands/remove_tiles.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::TempFolder;
using Tiles = std::vector<int32_t>;

// Two figures: A with tiles 0, 1, 2 and B with tiles 3, 4.
constexpr std::string_view kMission =
    "POLY \"A\",1,2,3,7,0\r\n"
    "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"\r\n"
    "TILE 3, 4, 0, 0, 0, 0, 0, \"B.BMP\",\"   \"\r\n"
    "TILE 5, 6, 0, 0, 0, 0, 0, \"C.BMP\",\"   \"\r\n"
    "POLY \"B\",1,2,3,8,0\r\n"
    "TILE 7, 8, 0, 0, 0, 0, 0, \"D.BMP\",\"   \"\r\n"
    "TILE 9, 10, 0, 0, 0, 0, 0, \"E.BMP\",\"   \"\r\n";

class TileSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mission_.ReadFile(folder_.Write("m.vol", kMission));
    mission_.Index();
    mission_.FillTable();
    QObject::connect(&selection_, &TileSelection::Changed, [this] { ++changes_; });
  }
  TempFolder folder_;
  OpenedMission mission_;
  // Built from mission_, so it must stay declared after it. It exists before SetUp loads the
  // mission, and so starts on an empty one.
  TileSelection selection_{mission_};
  int changes_ = 0;
};

TEST_F(TileSelectionTest, SelectingAddingTogglingAndClearing) {
  struct Step {
    const char* what;
    std::function<void(TileSelection&)> act;
    Tiles tiles;
    Tiles polys;
    bool changed;
  };
  // The order matters, as each expectation builds on the previous one. Select of 3, 1, 99, -1
  // gives {1, 3}: sorted, with indices outside 0 to 4 dropped. Toggling tile 4 out drops figure 1
  // from the figures but keeps its tile 3, and SelectAll takes every tile yet lists no figure.
  const Step steps[] = {
      {"select",
       [](TileSelection& s) {
         s.Select(Tiles{3, 1, 99, -1});
       },
       {1, 3},
       {},
       true},
      {"select the same",
       [](TileSelection& s) {
         s.Select(Tiles{1, 3});
       },
       {1, 3},
       {},
       true},
      {"add",
       [](TileSelection& s) {
         s.Add(Tiles{3, 4});
       },
       {1, 3, 4},
       {},
       true},
      {"add nothing new", [](TileSelection& s) { s.Add(Tiles{4}); }, {1, 3, 4}, {}, false},
      {"toggle out", [](TileSelection& s) { s.Toggle(3); }, {1, 4}, {}, true},
      {"toggle in", [](TileSelection& s) { s.Toggle(0); }, {0, 1, 4}, {}, true},
      {"toggle outside", [](TileSelection& s) { s.Toggle(7); }, {0, 1, 4}, {}, false},
      {"figure", [](TileSelection& s) { s.SelectFigure(1); }, {3, 4}, {1}, true},
      {"figure added",
       [](TileSelection& s) { s.SelectFigure(0, true); },
       {0, 1, 2, 3, 4},
       {0, 1},
       true},
      {"a figure's tile out takes the figure",
       [](TileSelection& s) { s.Toggle(4); },
       {0, 1, 2, 3},
       {0},
       true},
      {"clear", [](TileSelection& s) { s.Clear(); }, {}, {}, true},
      {"clear again", [](TileSelection& s) { s.Clear(); }, {}, {}, false},
      {"all", [](TileSelection& s) { s.SelectAll(); }, {0, 1, 2, 3, 4}, {}, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    changes_ = 0;
    step.act(selection_);
    EXPECT_EQ(selection_.Tiles(), step.tiles);
    EXPECT_EQ(selection_.Count(), static_cast<int32_t>(step.tiles.size()));
    EXPECT_EQ(selection_.Polys(), step.polys);
    // Only whether a signal came is checked, not how many. Selecting the same tiles again still
    // signals, while adding nothing new does not.
    EXPECT_EQ(changes_ > 0, step.changed);
    for (int32_t tile = 0; tile < 5; ++tile) {
      EXPECT_EQ(selection_.Contains(tile),
                std::find(step.tiles.begin(), step.tiles.end(), tile) != step.tiles.end());
    }
  }
}

TEST_F(TileSelectionTest, FollowsTilesInsertedRemovedAndMoved) {
  selection_.Select(Tiles{1, 3});
  selection_.SelectFigure(1, true);  // tiles 3 and 4, POLY B
  ASSERT_EQ(selection_.Tiles(), (Tiles{1, 3, 4}));
  QUndoStack& undo = mission_.UndoStack();
  struct Step {
    const char* what;
    std::function<void()> act;
    Tiles tiles;
    Tiles polys;
  };
  // Starting from {1, 3, 4}, two rows inserted at 1 shift every index by two, to {3, 5, 6}. Moving
  // tile 0 in front of 3 slides tile 1 down to 0 and leaves 3 and 4 alone. Removing tile 3 brings
  // 4 down to 3; undoing that shifts it back to 4, and figure 1 stays selected throughout.
  const Step steps[] = {
      {"two tiles in front of tile 1",
       [&] {
         // push runs the command at once and the stack takes ownership of it, so the next step can
         // simply undo it.
         undo.push(new InsertTiles(mission_, 1,
                                   {TileRowOfStatement("TILE 0,0,0,0,0,0,0,\"X\",\"\"", 0),
                                    TileRowOfStatement("TILE 0,0,0,0,0,0,0,\"Y\",\"\"", 0)}));
       },
       {3, 5, 6},
       {1}},
      {"undone", [&] { undo.undo(); }, {1, 3, 4}, {1}},
      {"tile 0 moved to the end of the first figure",
       [&] { undo.push(new MoveTiles(mission_, 0, 1, 3)); },
       {0, 3, 4},
       {1}},
      {"undone", [&] { undo.undo(); }, {1, 3, 4}, {1}},
      {"tile 3 removed", [&] { undo.push(new RemoveTiles(mission_, 3, 1)); }, {1, 3}, {1}},
      {"undone: the tile comes back unselected", [&] { undo.undo(); }, {1, 4}, {1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(selection_.Tiles(), step.tiles);
    EXPECT_EQ(selection_.Polys(), step.polys);
  }
  // Emptying the mission must empty the selection too, with no call to the selection itself.
  mission_.Clear();
  EXPECT_TRUE(selection_.Empty());
  EXPECT_EQ(selection_.Tiles(), Tiles{});
}

}  // namespace
}  // namespace vesk
