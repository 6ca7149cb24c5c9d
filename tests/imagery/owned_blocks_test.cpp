/*
 * Tests that a block container keeps element order and addresses as it grows, finds the owner from
 * an element's address alone, and destroys each element exactly once.
 */
#include "imagery/owned_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vesk {
namespace {

struct Owner {
  int id = 0;
};

// An element the size of a tile picture, which checks that it is destroyed once.
struct Element {
  explicit Element(int64_t value, int* destroyed) : value(value), destroyed(destroyed) {}
  ~Element() { ++*destroyed; }
  int64_t value;
  int* destroyed;
  char rest[32] = {};
};

using Elements = OwnedBlocks<Element, Owner>;

TEST(OwnedBlocksTest, ElementsAcrossBlocksKeepTheirOrderPlaceAndOwner) {
  Owner first{1};
  Owner second{2};
  int destroyed = 0;
  // The counts cover no block, a block barely begun, one exactly full, the first element past it,
  // and growth beyond two full blocks.
  for (const size_t count : {size_t{0}, size_t{1}, Elements::kPerBlock, Elements::kPerBlock + 1,
                             2 * Elements::kPerBlock + 7}) {
    SCOPED_TRACE(count);
    destroyed = 0;
    {
      Elements a(&first);
      Elements b(&second);
      std::vector<const Element*> places;
      for (size_t i = 0; i < count; ++i) {
        places.push_back(&a.emplace_back(static_cast<int64_t>(i), &destroyed));
        // Filled in turn with `a`, so an owner lookup that mixed up the two containers' blocks
        // would show.
        b.emplace_back(-static_cast<int64_t>(i), &destroyed);
      }
      ASSERT_EQ(a.size(), count);
      EXPECT_EQ(a.empty(), count == 0);
      size_t i = 0;
      for (const Element& element : a) {
        EXPECT_EQ(element.value, static_cast<int64_t>(i));
        EXPECT_EQ(&element, places[i]);  // never moved by later ones
        EXPECT_EQ(&a[i], places[i]);
        EXPECT_EQ(Elements::OwnerOf(&element), &first);
        EXPECT_EQ(Elements::OwnerOf(&b[i])->id, 2);
        ++i;
      }
      EXPECT_EQ(i, count);
      a.Clear();
      EXPECT_TRUE(a.empty());
      // Clear destroys at once, and only the elements of `a`; those of `b` are still alive.
      EXPECT_EQ(destroyed, static_cast<int>(count));
      a.emplace_back(5, &destroyed);  // usable again after Clear
      EXPECT_EQ(Elements::OwnerOf(&a[0]), &first);
    }
    // For count 1 that is 3: one by Clear, then at the scope's end the one added afterwards and
    // the one in `b`.
    EXPECT_EQ(destroyed, static_cast<int>(2 * count + 1));
  }
}

}  // namespace
}  // namespace vesk
