/*
 * Counts the cores in the affinity mask on Linux; elsewhere, or when that fails, takes the
 * standard library's count, whose 0 for "unknown" becomes 1.
 */
#include "platform/processor_cores.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace vesk {

int UsableProcessorCores() {
#ifdef __linux__
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof(cores), &cores) == 0) {
    const int count = CPU_COUNT(&cores);
    if (count > 0) return count;
  }
#endif
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace vesk
