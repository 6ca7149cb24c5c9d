#include "imagery/stacking.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace vesk {
namespace {

// The selection exactly as stated, in quadratic time.
std::vector<StackEntry> DirectSelection(std::vector<StackEntry> entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < entries.size(); ++j) {
      if (entries[j].object < entries[best].object) best = j;
    }
    std::swap(entries[i], entries[best]);
  }
  return entries;
}

TEST(StackingTest, SmallerObjectValueComesForwardFirst) {
  // Object values 2 and 1 in table order: 1 is brought forward first, so 2 lies on top.
  EXPECT_EQ(OrderStacking({{0, 2}, {1, 1}}), (std::vector<StackEntry>{{1, 1}, {0, 2}}));
  // The selection is not stable: the swap moves the first 5 behind the second.
  EXPECT_EQ(OrderStacking({{0, 5}, {1, 5}, {2, 1}}),
            (std::vector<StackEntry>{{2, 1}, {1, 5}, {0, 5}}));
  // Tiles without a picture take part as (-1, 0).
  EXPECT_EQ(OrderStacking({{0, 3}, {-1, 0}, {2, -4}, {-1, 0}}),
            (std::vector<StackEntry>{{2, -4}, {-1, 0}, {-1, 0}, {0, 3}}));
  EXPECT_TRUE(OrderStacking({}).empty());
}

TEST(StackingTest, SameOrderAsTheDirectSelectionOnRandomLists) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    // Some long lists, where entries are moved again and again before their value's turn.
    const int size = std::uniform_int_distribution<int>(0, round % 50 == 0 ? 3000 : 120)(random);
    // Mostly few distinct values, so that ties decide most of the order; some rounds spread
    // them over the whole range.
    const int spread =
        round % 7 == 0 ? INT32_MAX : std::uniform_int_distribution<int>(1, 6)(random);
    std::vector<StackEntry> entries;
    for (int n = 0; n < size; ++n) {
      const bool picture = random() % 5 != 0;
      const int value = std::uniform_int_distribution<int>(-spread, spread)(random);
      entries.push_back(picture ? StackEntry{n, value} : StackEntry{-1, 0});
    }
    ASSERT_EQ(OrderStacking(entries), DirectSelection(entries)) << "round " << round;
  }
  std::vector<StackEntry> extremes = {{0, INT32_MAX}, {1, INT32_MIN}, {2, INT32_MAX}, {3, 0}};
  EXPECT_EQ(OrderStacking(extremes), DirectSelection(extremes));
}

TEST(StackingTest, MissingControlMessage) {
  EXPECT_EQ(StackingMissingText(3, {7, 2}), QStringLiteral("3: 7 2"));
  EXPECT_EQ(StackingMissingText(0, {12, -5}), QStringLiteral("0: 12 -5"));
}

}  // namespace
}  // namespace vesk
