#pragma once

// A list of elements that never move, kept in blocks of 2 MiB aligned at 2 MiB, each block opening
// with a pointer to the list's owner: an element finds its owner from its own address, without a
// pointer of its own. A map of a million tile pictures spares 8 MB that way, and the blocks hold
// the elements back to back (a deque's blocks of 512 bytes cost a heap header each).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "platform/large_pages.h"

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace vesk {

template <typename T, typename Owner>
class OwnedBlocks {
 public:
  static constexpr size_t kBlockBytes = size_t{1} << 21;
  static constexpr size_t kHeader = alignof(T) > sizeof(Owner*) ? alignof(T) : sizeof(Owner*);
  static constexpr size_t kPerBlock = (kBlockBytes - kHeader) / sizeof(T);

  explicit OwnedBlocks(Owner* owner) : owner_(owner) {}
  ~OwnedBlocks() { Clear(); }
  OwnedBlocks(const OwnedBlocks&) = delete;
  OwnedBlocks& operator=(const OwnedBlocks&) = delete;

  // The owner of the list that holds `element`.
  static Owner* OwnerOf(const T* element) {
    const auto base = reinterpret_cast<uintptr_t>(element) & ~(uintptr_t{kBlockBytes} - 1);
    return *reinterpret_cast<Owner* const*>(base);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return Slots(blocks_[i / kPerBlock])[i % kPerBlock]; }
  const T& operator[](size_t i) const { return Slots(blocks_[i / kPerBlock])[i % kPerBlock]; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == blocks_.size() * kPerBlock) AddBlock();
    T* slot = Slots(blocks_.back()) + size_ % kPerBlock;
    new (slot) T(std::forward<Args>(args)...);
    ++size_;
    return *slot;
  }

  // Destroys every element and gives the blocks back.
  void Clear() {
    for (size_t i = 0; i < size_; ++i) (*this)[i].~T();
    for (void* block : blocks_) Free(block);
    std::vector<void*>().swap(blocks_);
    size_ = 0;
  }

  template <typename Element, typename List>
  class Iterator {
   public:
    Iterator(List* list, size_t at) : list_(list), at_(at) {}
    Element& operator*() const { return (*list_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    List* list_;
    size_t at_;
  };
  Iterator<T, OwnedBlocks> begin() { return {this, 0}; }
  Iterator<T, OwnedBlocks> end() { return {this, size_}; }
  Iterator<const T, const OwnedBlocks> begin() const { return {this, 0}; }
  Iterator<const T, const OwnedBlocks> end() const { return {this, size_}; }

 private:
  static T* Slots(void* block) { return reinterpret_cast<T*>(static_cast<char*>(block) + kHeader); }
  void AddBlock() {
    void* block = Map();
    *static_cast<Owner**>(block) = owner_;
    // A list past its first block is a big one, which fills the block: in huge pages where the
    // system offers them (the first block of a small list stays in the pages it touches).
    if (!blocks_.empty()) AdviseLargePages(block, kBlockBytes);
    blocks_.push_back(block);
  }
  // A block mapped on its own, not taken from the heap: the heap's aligned blocks leave a gap of
  // up to a block before each.
  static void* Map() {
#ifdef _WIN32
    void* block = _aligned_malloc(kBlockBytes, kBlockBytes);
    if (!block) throw std::bad_alloc();
    return block;
#else
    void* mapped =
        mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kBlockBytes - 1) & ~(uintptr_t{kBlockBytes} - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t end = start + 2 * kBlockBytes;
    if (end > aligned + kBlockBytes) {
      munmap(reinterpret_cast<void*>(aligned + kBlockBytes), end - aligned - kBlockBytes);
    }
    return reinterpret_cast<void*>(aligned);
#endif
  }
  static void Free(void* block) {
#ifdef _WIN32
    _aligned_free(block);
#else
    munmap(block, kBlockBytes);
#endif
  }

  Owner* owner_;
  std::vector<void*> blocks_;
  size_t size_ = 0;
};

}  // namespace vesk
