#pragma once

// A map from keys to non-zero 32-bit numbers kept in one array (open addressing, linear probing,
// at most half full). A look-up mostly reads one cache line, where a map of nodes follows
// pointers to memory scattered over the heap: the tile stack looks up a picture for every one of
// a million tiles while the load fills new memory around them.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vesk {

template <typename Key, typename Hash>
class FlatIndex {
 public:
  // The number kept for `key`; 0 when there is none.
  uint32_t Find(const Key& key) const {
    if (entries_.empty()) return 0;
    for (size_t at = Place(key);; at = Next(at)) {
      const Entry& entry = entries_[at];
      if (entry.value == 0) return 0;
      if (entry.key == key) return entry.value;
    }
  }

  // Keeps `value` (not 0) for `key`, in place of any number kept for it before.
  void Set(const Key& key, uint32_t value) {
    if ((count_ + 1) * 2 > entries_.size()) Grow();
    size_t at = Place(key);
    while (entries_[at].value != 0 && !(entries_[at].key == key)) at = Next(at);
    if (entries_[at].value == 0) ++count_;
    entries_[at] = {key, value};
  }

  void Erase(const Key& key) {
    if (entries_.empty()) return;
    size_t hole = Place(key);
    while (!(entries_[hole].value != 0 && entries_[hole].key == key)) {
      if (entries_[hole].value == 0) return;
      hole = Next(hole);
    }
    --count_;
    // The entries after the hole that would no longer be found past it move back into it.
    for (size_t at = Next(hole); entries_[at].value != 0; at = Next(at)) {
      const size_t home = Place(entries_[at].key);
      if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
        entries_[hole] = entries_[at];
        hole = at;
      }
    }
    entries_[hole] = {};
  }

  // Forgets every key and gives back the memory.
  void Clear() {
    std::vector<Entry>().swap(entries_);
    count_ = 0;
    shift_ = 64;
  }

 private:
  struct Entry {
    Key key{};
    uint32_t value = 0;
  };

  size_t Mask() const { return entries_.size() - 1; }
  size_t Next(size_t at) const { return (at + 1) & Mask(); }
  size_t Place(const Key& key) const {
    // The high bits of a multiplicative hash: keys that differ in few bits spread out.
    return static_cast<size_t>((static_cast<uint64_t>(Hash()(key)) * 0x9e3779b97f4a7c15ULL) >>
                               shift_);
  }

  void Grow() {
    std::vector<Entry> old = std::move(entries_);
    const size_t size = old.empty() ? 64 : old.size() * 2;
    entries_.assign(size, Entry{});
    shift_ = 64 - std::countr_zero(size);
    count_ = 0;
    for (const Entry& entry : old) {
      if (entry.value != 0) Set(entry.key, entry.value);
    }
  }

  std::vector<Entry> entries_;
  size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace vesk
