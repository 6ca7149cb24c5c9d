#include "platform/large_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vesk {
namespace {

TEST(LargeHeapPagesTest, TunablesFollowTheSettingAndWhatIsSetAlready) {
  struct Case {
    const char* current;
    const char* setting;
    std::optional<std::string> tunables;
  };
  const Case cases[] = {
      {nullptr, "always [madvise] never\n", "glibc.malloc.hugetlb=1"},
      {nullptr, "[always] madvise never\n", "glibc.malloc.hugetlb=1"},
      {"", "always [madvise] never\n", "glibc.malloc.hugetlb=1"},
      // Other tunables are kept.
      {"glibc.malloc.arena_max=2", "always [madvise] never\n",
       "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
      // Already there, whatever its value: no second restart.
      {"glibc.malloc.hugetlb=1", "always [madvise] never\n", std::nullopt},
      {"glibc.malloc.hugetlb=0", "always [madvise] never\n", std::nullopt},
      // No huge pages on offer.
      {nullptr, "always madvise [never]\n", std::nullopt},
      {nullptr, "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TunablesForLargeHeapPages(c.current, c.setting), c.tunables)
        << (c.current ? c.current : "(unset)") << " / " << c.setting;
  }
}

}  // namespace
}  // namespace vesk
