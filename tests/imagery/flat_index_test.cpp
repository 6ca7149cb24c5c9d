/*
 * Runs one random sequence of sets, erases and lookups against two FlatIndex instances, with a
 * std::unordered_map as the reference. One index spreads its keys with std::hash and the other
 * crowds them onto four hashes, so the same steps also test erasing among colliding keys.
 */
#include "imagery/flat_index.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace vesk {
namespace {

// Every key of a few hashes to one of four places: long runs of probing, which erasing has to
// keep findable.
struct CrowdingHash {
  size_t operator()(int64_t key) const { return static_cast<size_t>(key % 4); }
};

TEST(FlatIndexTest, FindsWhatAMapFindsThroughSetsAndErasesInAnyOrder) {
  std::mt19937 random(11);
  for (const bool crowded : {false, true}) {
    FlatIndex<int64_t, std::hash<int64_t>> spread;
    FlatIndex<int64_t, CrowdingHash> crowding;
    std::unordered_map<int64_t, uint32_t> expected;
    for (int step = 0; step < 20000; ++step) {
      // Keys 0 to 60 leave about fifteen to a crowded hash and come back often, so places are
      // erased and refilled many times.
      const int64_t key = std::uniform_int_distribution<int64_t>(0, crowded ? 60 : 3000)(random);
      const int what = static_cast<int>(random() % 3);
      if (what == 0) {
        // The + 1 keeps 0 out of the stored values, since Find answers 0 for a missing key.
        const uint32_t value = static_cast<uint32_t>(random() % 1000 + 1);
        spread.Set(key, value);
        crowding.Set(key, value);
        expected[key] = value;
      } else if (what == 1) {
        spread.Erase(key);
        crowding.Erase(key);
        expected.erase(key);
      } else {
        const auto it = expected.find(key);
        const uint32_t want = it == expected.end() ? 0 : it->second;
        ASSERT_EQ(spread.Find(key), want) << "step " << step;
        ASSERT_EQ(crowding.Find(key), want) << "step " << step;
      }
    }
    // The sweep also asks for keys the round never drew, such as 61 to 3000 when crowded.
    for (int64_t key = 0; key <= 3000; ++key) {
      const auto it = expected.find(key);
      ASSERT_EQ(crowding.Find(key), it == expected.end() ? 0 : it->second) << key;
    }
    spread.Clear();
    EXPECT_EQ(spread.Find(expected.empty() ? 0 : expected.begin()->first), 0u);
  }
}

}  // namespace
}  // namespace vesk
