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

#include "test_support.h"

namespace vesk {
namespace {

// The name and the flags the system keeps for the mapping that holds `address` (its first line's
// last field, "[heap]" for the C library's heap, and its VmFlags line in /proc/self/smaps); empty
// when no mapping holds it.
struct Mapping {
  std::string name;
  std::string flags;
};
Mapping MappingOf(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  Mapping mapping;
  while (std::getline(smaps, line)) {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> begin >> dash >> end && dash == '-') {
      inside = begin <= at && at < end;
      if (inside) mapping.name = line.substr(line.find_last_of(' ') + 1);
    } else if (inside && line.starts_with("VmFlags:")) {
      mapping.flags = line;
      return mapping;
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
  if (!test::SystemOffersHugePages()) GTEST_SKIP() << "the system offers no huge pages on request";
  StartLargeHeapPages();
  // 48 MiB in blocks of 1 KiB, as the controls of a big map are taken.
  std::vector<std::unique_ptr<char[]> > blocks;
  for (int i = 0; i < 48 * 1024; ++i) blocks.push_back(std::make_unique<char[]>(1024));
  AdviseHeapGrowth();
  const Mapping mapping = MappingOf(blocks.back().get());
  // Under a tool that brings its own allocator (valgrind) the blocks lie elsewhere.
  if (mapping.name != "[heap]") GTEST_SKIP() << "the blocks are not on the C library's heap";
  EXPECT_NE(mapping.flags.find(" hg"), std::string::npos) << mapping.flags;
#endif
}

}  // namespace
}  // namespace vesk
