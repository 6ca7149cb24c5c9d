#pragma once

#include <cstddef>
#include <thread>

namespace vesk {

// The C library's heap on transparent huge pages where the system offers them on request. Opening a
// big mission touches a quarter of a gigabyte of new memory; in 2 MiB pages rather than 4 KiB ones,
// that costs a few hundred page faults instead of tens of thousands, which roughly halves the open
// on a virtual machine. StartLargeHeapPages makes the heap grow in steps of 64 MiB, and
// AdviseHeapGrowth asks for huge pages on the whole heap, so that what it has grown by since the
// last call is backed by them as it is first written. Call StartLargeHeapPages first thing in
// main() (a second call changes nothing), and AdviseHeapGrowth often while a big mission is filled
// in (every thousand tiles); both cost next to nothing and do nothing where the system offers no
// huge pages.
// These change settings of the whole process: only a program's own code calls them, never the
// renderer library, which leaves its host's allocator as it found it.
void StartLargeHeapPages();
void AdviseHeapGrowth();
// AdviseHeapGrowth for a thread that allocates as it goes, once before each block it is about to
// fill (a picture a worker decodes): asks only when the heap's end has moved since the last time
// any thread asked, which is rarely, instead of a system call each time. Without it, what such a
// thread writes of the heap's growth before the next AdviseHeapGrowth gets small pages.
void AdviseHeapGrowthIfMoved();

// Hands the heap's free pages back to the system (the C library keeps them otherwise), after an
// action that freed much of what it made. Does nothing where unsupported.
void GiveFreeHeapBack();

// Tells the system that [begin, begin + bytes) is about to be written in full, so that it may back
// it with huge pages: for blocks too large for the heap, which the C library maps on their own.
// Only whole 2 MiB blocks inside the range are advised, so no memory outside it is ever made
// resident. Only a hint: it changes no content and does nothing where unsupported.
void AdviseLargePages(const void* begin, size_t bytes);

// Makes the system back [begin, begin + bytes) with memory now, as a first write would, so that
// the thread that then writes it takes no page faults: called on another thread while one fills a
// large block, it moves the system's zeroing of the new pages to the other core. Only the whole
// pages inside the range are touched, and their content is left as it is. Does nothing where
// unsupported.
void PrepareForWriting(void* begin, size_t bytes);

// PrepareForWriting on a thread of its own, for a large block that the caller is about to fill:
// from Start until Wait, or the destruction, which waits too. The block must stay where it is
// until then. Blocks of less than a few megabytes are not worth a thread and are left alone.
class PreparedBlock {
 public:
  PreparedBlock() = default;
  PreparedBlock(const PreparedBlock&) = delete;
  PreparedBlock& operator=(const PreparedBlock&) = delete;
  ~PreparedBlock() { Wait(); }

  // Asks for huge pages on the block (AdviseLargePages) and starts preparing it; waits first for
  // a block started before.
  void Start(void* begin, size_t bytes);
  void Wait();

 private:
  std::thread thread_;
};

}  // namespace vesk
