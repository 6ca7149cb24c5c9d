#pragma once

// The mission lines: the kept lines of a mission file, stored as one buffer of their bytes laid
// back to back and the end of each line in it. A mission of a gigabyte costs a gigabyte and four
// bytes a line (eight past 4 GiB of bytes), not a string object and a heap block per line; copies
// share the bytes, so the tile table can keep views of them for as long as it needs.

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The end of each line of a buffer (one past its last byte): four bytes a line while the bytes stay
// under 4 GiB, eight from the first end past that on (the ends kept so far are widened then, once).
class LineEnds {
 public:
  size_t Size() const { return wide_ ? wide_ends_.size() : ends_.size(); }
  uint64_t operator[](size_t i) const { return wide_ ? wide_ends_[i] : ends_[i]; }
  void Add(uint64_t end);
  void Reserve(size_t count);
  void ShrinkToFit();
  size_t MemoryBytes() const;

 private:
  bool wide_ = false;
  std::vector<uint32_t> ends_;
  std::vector<uint64_t> wide_ends_;
};

class MissionLines {
 public:
  using value_type = std::string_view;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = std::string_view;
  using const_reference = std::string_view;

  // Random access over the lines; dereferencing gives a view of a line's bytes.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;

    const_iterator() = default;
    const_iterator(const MissionLines* lines, size_t index) : lines_(lines), index_(index) {}
    std::string_view operator*() const { return (*lines_)[index_]; }
    std::string_view operator[](difference_type n) const { return (*lines_)[index_ + n]; }
    const_iterator& operator++() { return ++index_, *this; }
    const_iterator operator++(int) { return {lines_, index_++}; }
    const_iterator& operator--() { return --index_, *this; }
    const_iterator operator--(int) { return {lines_, index_--}; }
    const_iterator& operator+=(difference_type n) { return index_ += n, *this; }
    const_iterator& operator-=(difference_type n) { return index_ -= n, *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    const MissionLines* lines_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = const_iterator;

  MissionLines() = default;
  // Lines given one by one (tests, small documents); each is kept exactly as given.
  MissionLines(std::initializer_list<std::string_view> lines);
  MissionLines(const std::vector<std::string>& lines);  // NOLINT: converts as a list of lines does

  size_t size() const {
    if (pieces_) return pieces_->count;
    return storage_ ? storage_->ends.Size() : 0;
  }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const {
    if (pieces_) return SplicedLine(i);
    return LineOf(*storage_, i);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // The 1-based number of line `i` in the file it was split from, empty lines counted (for lines
  // given one by one: i + 1).
  size_t FileLineNumber(size_t i) const;

  // A piece of the lines replaced: `remove` lines from line `at` on give way to `insert`.
  struct Splice {
    size_t at;
    size_t remove;
    std::vector<std::string> insert;
  };
  // These lines with the splices made (in ascending order, apart from each other). The lines kept
  // are not copied: the result shares their bytes and holds only the inserted lines and a list of
  // runs of lines kept (a few bytes for each place where lines went or came). They come from no
  // file: a line's file line number is its number + 1, and they have neither undefined bytes nor
  // text after an end-of-file byte.
  MissionLines Spliced(const std::vector<Splice>& splices) const;

  // Whether one is a copy of the other: the same lines, from the same bytes.
  bool SharesBytesWith(const MissionLines& other) const {
    return storage_ == other.storage_ && pieces_ == other.pieces_;
  }

  // Bytes of memory the lines hold (their buffer and the line ends), for benchmarks.
  size_t MemoryBytes() const;

  // What of a split file the lines no longer show, for a check of the file from its lines.
  struct Place {
    uint64_t line;    // see below
    uint64_t column;  // in the file's line, from 1
  };
  // The first undefined byte (0x98, which code page 1251 leaves out) of each file line that has
  // one, in order; `line` is the index of the kept line it stands on.
  const std::vector<Place>& UndefinedBytes() const;
  // The end-of-file byte, where more than blanks follow it (text the open does not read); `line`
  // is the file's line number from 1. Nothing without such text.
  std::optional<Place> TextAfterEnd() const;

  friend bool operator==(const MissionLines& a, const MissionLines& b);
  friend bool operator==(const MissionLines& a, const std::vector<std::string>& b);

 private:
  friend MissionLines SplitMissionLines(std::string data);
  // The same for bytes held elsewhere, which are copied first.
  MissionLines SplitMissionLines(std::string_view data);
  MissionLines SplitMissionLines(const char* data);

  struct Storage {
    std::string bytes;  // every kept line, back to back
    LineEnds ends;
    // Where the file's empty lines push the kept lines down: from line `first` on (until the next
    // entry) a line's file line number is its number + 1 + `skipped`. Files have few runs of
    // empty lines, so this costs next to nothing.
    struct Skip {
      uint64_t first;
      uint64_t skipped;
    };
    std::vector<Skip> skips;
    std::vector<Place> undefined_bytes;
    std::optional<Place> text_after_end;
  };
  explicit MissionLines(std::shared_ptr<const Storage> storage) : storage_(std::move(storage)) {}

  static std::string_view LineOf(const Storage& storage, size_t i) {
    const LineEnds& ends = storage.ends;
    const uint64_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(storage.bytes).substr(begin, ends[i] - begin);
  }

  // Spliced lines: runs of lines, each run a piece of the lines of storage_ (the lines spliced
  // first) or of `added` (the lines inserted since), in order.
  struct Pieces {
    static constexpr uint64_t kAdded = uint64_t{1} << 63;
    std::vector<uint64_t> starts;  // the first line of each run, ascending, from 0
    std::vector<uint64_t> firsts;  // the run's first line in its source, | kAdded for `added`
    std::shared_ptr<const Storage> added;
    size_t count = 0;
    // The run read last: lines are mostly read in order, and the next line is then found without
    // a search. Only a hint, so threads that share the lines may overwrite each other's.
    mutable std::atomic<size_t> last_run{0};
  };
  std::string_view SplicedLine(size_t i) const;

  std::shared_ptr<const Storage> storage_;
  std::shared_ptr<const Pieces> pieces_;
};

// Splits file content into mission lines: a line ends at LF or CR LF, a CR not followed by LF is
// dropped, byte 26 ends the file; each line is trimmed and kept unless empty. The kept bytes are
// moved together inside `data` itself, so the lines take no second copy of the file; memory is
// reserved for the lines kept, never for line breaks that give no line.
MissionLines SplitMissionLines(std::string data);
// The same for bytes held elsewhere, which are copied first.
MissionLines SplitMissionLines(std::string_view data);
MissionLines SplitMissionLines(const char* data);

}  // namespace vesk
