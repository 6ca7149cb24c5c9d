#include "mission/bulk_memory.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vesk {

// A big mission's lines, memo and table rows take tens of megabytes, each list written once from
// start to end. Where transparent huge pages are given on request, asking for them turns 512 page
// faults into one for every 2 MB; on virtual machines, where a fault is dear, that is most of the
// time of opening a mission of 100k tiles. Only whole 2 MB blocks inside the range are advised, so
// no memory outside the caller's buffer is ever made resident.
void AdviseBulkWrite(const void* begin, size_t bytes) {
#ifdef __linux__
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const uintptr_t start = reinterpret_cast<uintptr_t>(begin);
  const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace vesk
