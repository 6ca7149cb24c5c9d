#include "platform/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vesk {
namespace {

// The flags the system keeps for the mapping that holds `address` (the VmFlags line of
// /proc/self/smaps), or nothing when no mapping holds it.
std::string MappingFlags(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> begin >> dash >> end && dash == '-') {
      inside = begin <= at && at < end;
    } else if (inside && line.starts_with("VmFlags:")) {
      return line;
    }
  }
  return {};
}

// The heap that a big open fills, small blocks taken one after another, lies on huge pages once it
// is advised: the heap's growth is asked for them without the program being started again.
TEST(LargeHeapPagesTest, TheGrownHeapIsAdvisedForHugePages) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__linux__) || !defined(__GLIBC__)
  GTEST_SKIP() << "the heap is the sanitizer's or not the C library's";
#else
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string setting{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (setting.find("[always]") == std::string::npos &&
      setting.find("[madvise]") == std::string::npos) {
    GTEST_SKIP() << "the system offers no huge pages on request";
  }
  StartLargeHeapPages();
  // 48 MiB in blocks of 1 KiB, as the controls of a big map are taken.
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < 48 * 1024; ++i) blocks.push_back(std::make_unique<char[]>(1024));
  AdviseHeapGrowth();
  const std::string flags = MappingFlags(blocks.back().get());
  ASSERT_FALSE(flags.empty());
  EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
#endif
}

}  // namespace
}  // namespace vesk
