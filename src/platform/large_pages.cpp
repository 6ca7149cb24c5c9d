#include "platform/large_pages.h"

#include <unistd.h>

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace vesk {
namespace {

// The start of the heap, once StartLargeHeapPages found huge pages on offer; 0 before.
std::atomic<uintptr_t> heap_start{0};
// The heap's end when huge pages were last asked for.
std::atomic<uintptr_t> advised_top{0};

}  // namespace

void StartLargeHeapPages() {
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string setting{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (setting.find("[always]") == std::string::npos &&
      setting.find("[madvise]") == std::string::npos) {
    return;
  }
  // Each growth of the heap then leaves tens of megabytes above what was asked for, untouched until
  // AdviseHeapGrowth has asked for huge pages on them.
  constexpr int kGrowthStep = 64 << 20;
  mallopt(M_TOP_PAD, kGrowthStep);
  // Setting the pad stops the library from raising the size from which a block is mapped on its
  // own (at first 128 KiB) as the program goes; it is set at once to the top of that range, so
  // that only blocks of 32 MiB and more lie outside the advised heap.
  constexpr int kOwnMappingFrom = 32 << 20;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
  // Threads take their memory from this heap too instead of from areas of their own, which the
  // advice does not reach: the pictures the open's workers decode and make then lie on huge pages
  // as well (the 100k open takes half as many page faults, and a sixth less processor time).
  mallopt(M_ARENA_MAX, 1);
  // A second call (a library that starts them for a program that did already) keeps the start.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t unset = 0;
  heap_start.compare_exchange_strong(unset, reinterpret_cast<uintptr_t>(sbrk(0)) & ~(page - 1));
  AdviseHeapGrowth();
#endif
}

void AdviseHeapGrowth() {
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  const uintptr_t start = heap_start.load(std::memory_order_relaxed);
  if (start == 0) return;
  // The whole heap every time: a part given back and taken again is a new area of the system's,
  // without the advice. Only whole 2 MiB blocks are ever given huge pages.
  const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
  if (top > start) madvise(reinterpret_cast<void*>(start), top - start, MADV_HUGEPAGE);
  advised_top.store(top, std::memory_order_relaxed);
#endif
}

void AdviseHeapGrowthIfMoved() {
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  if (heap_start.load(std::memory_order_relaxed) == 0) return;
  // The end the library keeps: no system call.
  const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
  if (top != advised_top.load(std::memory_order_relaxed)) AdviseHeapGrowth();
#endif
}

void GiveFreeHeapBack() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

void AdviseLargePages(const void* begin, size_t bytes) {
#ifdef __linux__
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const auto start = reinterpret_cast<uintptr_t>(begin);
  const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void PrepareForWriting(void* begin, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(begin);
  uintptr_t at = (start + page - 1) & ~(page - 1);
  const uintptr_t end = (start + bytes) & ~(page - 1);
  // In steps, front to back, so that the writer, which goes the same way, soon finds its pages
  // ready instead of waiting for the whole range.
  constexpr uintptr_t kStep = uintptr_t{4} << 20;
  while (at < end) {
    const uintptr_t step = std::min(kStep, end - at);
    // An error (an old kernel) leaves the pages to the writer's faults, as without this call.
    if (madvise(reinterpret_cast<void*>(at), step, MADV_POPULATE_WRITE) != 0) return;
    at += step;
  }
#else
  (void)begin;
  (void)bytes;
#endif
}

void PreparedBlock::Start(void* begin, size_t bytes) {
  Wait();
  constexpr size_t kWorthAThread = size_t{8} << 20;
  if (bytes < kWorthAThread) return;
  AdviseLargePages(begin, bytes);
  // The writer takes the first pages itself, and this thread starts beyond them: starting at the
  // same place, the two would fault the same pages, and the writer would wait on them.
  constexpr size_t kWritersOwn = size_t{4} << 20;
  void* const ahead = static_cast<char*>(begin) + kWritersOwn;
  thread_ = std::thread([ahead, bytes] { PrepareForWriting(ahead, bytes - kWritersOwn); });
}

void PreparedBlock::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace vesk
