#include "platform/processor_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

namespace vesk {
namespace {

// The count follows the cores the thread may run on, not the machine's: each case narrows the
// calling thread to its first `wanted` allowed cores and gives the old mask back afterwards.
TEST(UsableProcessorCores, FollowsTheAffinityMask) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  const int all = CPU_COUNT(&allowed);
  EXPECT_EQ(UsableProcessorCores(), all);
  std::vector<int> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
  }
  for (const int wanted : {1, 2, 3}) {
    if (wanted > all) continue;
    SCOPED_TRACE(wanted);
    cpu_set_t narrow;
    CPU_ZERO(&narrow);
    for (int i = 0; i < wanted; ++i) CPU_SET(cores[static_cast<size_t>(i)], &narrow);
    ASSERT_EQ(sched_setaffinity(0, sizeof(narrow), &narrow), 0);
    EXPECT_EQ(UsableProcessorCores(), wanted);
    ASSERT_EQ(sched_setaffinity(0, sizeof(allowed), &allowed), 0);
  }
}

}  // namespace
}  // namespace vesk
