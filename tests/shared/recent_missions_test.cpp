/*
 * Checks the list of recent missions from two sides: how an open or a removal changes it in
 * memory, and how it turns into file text and back. Tables of small cases run the rules one by
 * one, and a list that was formatted is parsed again and must come out equal.
 */
#include "shared/recent_missions.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Every entry gets the game folder "/g", so the cases built with it differ only in their paths and
// order.
std::vector<RecentMission> Missions(std::initializer_list<const char*> paths) {
  std::vector<RecentMission> list;
  for (const char* path : paths) list.push_back({QString::fromUtf8(path), QStringLiteral("/g")});
  return list;
}

TEST(RecentMissionsTest, OpeningPutsTheMissionFirstOnceAndKeepsTheNewestEight) {
  struct Case {
    std::vector<RecentMission> before;
    const char* opened;
    std::vector<RecentMission> after;
  };
  // With eight entries held, opening "/9" pushes out "/8", the last one; opening "/8" itself only
  // moves it to the front, so nothing is lost.
  const Case cases[] = {
      {{}, "/a.vol", Missions({"/a.vol"})},
      {Missions({"/a.vol", "/b.vol"}), "/b.vol", Missions({"/b.vol", "/a.vol"})},
      {Missions({"/a.vol", "/b.vol"}), "/a.vol", Missions({"/a.vol", "/b.vol"})},
      {Missions({"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}), "/9",
       Missions({"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"})},
      {Missions({"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}), "/8",
       Missions({"/8", "/1", "/2", "/3", "/4", "/5", "/6", "/7"})},
  };
  for (const Case& c : cases) {
    std::vector<RecentMission> list = c.before;
    AddRecentMission(list, {QString::fromUtf8(c.opened), QStringLiteral("/g")});
    EXPECT_EQ(list, c.after) << c.opened;
  }

  // The game folder of the newest open counts.
  std::vector<RecentMission> list = Missions({"/a.vol"});
  AddRecentMission(list, {QStringLiteral("/a.vol"), QStringLiteral("/other")});
  EXPECT_EQ(list, (std::vector<RecentMission>{{"/a.vol", "/other"}}));

  RemoveRecentMissions(list, {QStringLiteral("/a.vol")});
  EXPECT_TRUE(list.empty());
}

TEST(RecentMissionsTest, TheFileHoldsPairsOfLinesAndReadsWhateverItHolds) {
  const std::vector<RecentMission> list = {{"/m/Деревня.vol", "/игра"}, {"/b.vol", ""}};
  const std::string file = FormatRecentMissions(list);
  // An empty game folder still gets its own line, which is why the text ends in two line ends;
  // without it the pairs that follow would shift by one line.
  EXPECT_EQ(file,
            "/m/\xd0\x94\xd0\xb5\xd1\x80\xd0\xb5\xd0\xb2\xd0\xbd\xd1\x8f.vol\r\n"
            "/\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0\r\n/b.vol\r\n\r\n");
  EXPECT_EQ(ParseRecentMissions(file), list);

  struct Case {
    std::string content;
    std::vector<RecentMission> list;
  };
  // Of two pairs for "/a.vol" the first wins and keeps "/g"; of nine pairs the ninth is dropped.
  const Case cases[] = {
      {"", {}},
      {"/a.vol", {}},                                  // a mission without its game folder line
      {"/a.vol\n/g\n/b.vol", {{"/a.vol", "/g"}}},      // LF ends, a last half pair
      {"\r\n/g\r\n/a.vol\r\n/g\r\n", {{"/a.vol", "/g"}}},  // no mission path
      {"/a.vol\n/g\n/a.vol\n/h\n", {{"/a.vol", "/g"}}},    // the same mission twice
      {"1\n\n2\n\n3\n\n4\n\n5\n\n6\n\n7\n\n8\n\n9\n\n",
       {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRecentMissions(c.content), c.list) << c.content;

  // A path with a line end would break the pairs: it is not written.
  EXPECT_EQ(FormatRecentMissions({{"/a\nb.vol", "/g"}, {"/c.vol", "/g"}}), "/c.vol\r\n/g\r\n");
}

}  // namespace
}  // namespace vesk
