#include "mission/mission_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "mission/mission_text.h"

namespace vesk {
namespace {

constexpr char kEndOfFile = 26;  // Ctrl+Z: the old text-file reader stops there.
constexpr char kUndefinedByte = '\x98';

// Where the next undefined byte at or after `from` stands before `size`; `size` when none does.
size_t NextUndefined(const char* base, size_t from, size_t size) {
  if (from >= size) return size;
  const void* found = std::memchr(base + from, kUndefinedByte, size - from);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - base) : size;
}

}  // namespace

MissionLines::MissionLines(std::initializer_list<std::string_view> lines) {
  auto storage = std::make_shared<Storage>();
  for (const std::string_view line : lines) {
    storage->bytes += line;
    storage->ends.Add(storage->bytes.size());
  }
  storage_ = std::move(storage);
}

MissionLines::MissionLines(const std::vector<std::string>& lines) {
  auto storage = std::make_shared<Storage>();
  for (const std::string& line : lines) {
    storage->bytes += line;
    storage->ends.Add(storage->bytes.size());
  }
  storage_ = std::move(storage);
}

size_t MissionLines::MemoryBytes() const {
  if (!storage_) return 0;
  size_t bytes = storage_->bytes.capacity() + storage_->ends.MemoryBytes();
  if (pieces_) {
    bytes += (pieces_->starts.capacity() + pieces_->firsts.capacity()) * sizeof(uint64_t) +
             pieces_->added->bytes.capacity() + pieces_->added->ends.MemoryBytes();
  }
  return bytes;
}

void LineEnds::Add(uint64_t end) {
  if (wide_) {
    wide_ends_.push_back(end);
    return;
  }
  if (end <= std::numeric_limits<uint32_t>::max()) {
    ends_.push_back(static_cast<uint32_t>(end));
    return;
  }
  wide_ends_.reserve(ends_.capacity());
  wide_ends_.assign(ends_.begin(), ends_.end());
  wide_ends_.push_back(end);
  ends_ = {};
  wide_ = true;
}

void LineEnds::Reserve(size_t count) {
  if (wide_) {
    wide_ends_.reserve(count);
  } else {
    ends_.reserve(count);
  }
}

void LineEnds::ShrinkToFit() {
  ends_.shrink_to_fit();
  wide_ends_.shrink_to_fit();
}

size_t LineEnds::MemoryBytes() const {
  return ends_.capacity() * sizeof(uint32_t) + wide_ends_.capacity() * sizeof(uint64_t);
}

const std::vector<MissionLines::Place>& MissionLines::UndefinedBytes() const {
  static const std::vector<Place> kNone;
  return storage_ && !pieces_ ? storage_->undefined_bytes : kNone;
}

std::optional<MissionLines::Place> MissionLines::TextAfterEnd() const {
  return storage_ && !pieces_ ? storage_->text_after_end : std::nullopt;
}

size_t MissionLines::FileLineNumber(size_t i) const {
  if (!storage_ || pieces_) return i + 1;
  const std::vector<Storage::Skip>& skips = storage_->skips;
  const auto after =
      std::upper_bound(skips.begin(), skips.end(), i,
                       [](size_t line, const Storage::Skip& skip) { return line < skip.first; });
  return i + 1 + (after == skips.begin() ? 0 : std::prev(after)->skipped);
}

std::string_view MissionLines::SplicedLine(size_t i) const {
  const Pieces& pieces = *pieces_;
  const size_t runs = pieces.starts.size();
  size_t run = pieces.last_run.load(std::memory_order_relaxed);
  const auto holds = [&](size_t r) {
    return r < runs && pieces.starts[r] <= i && (r + 1 == runs || i < pieces.starts[r + 1]);
  };
  if (!holds(run)) {
    if (holds(run + 1)) {
      ++run;
    } else {
      run = static_cast<size_t>(
          std::upper_bound(pieces.starts.begin(), pieces.starts.end(), static_cast<uint64_t>(i)) -
          pieces.starts.begin() - 1);
    }
    pieces.last_run.store(run, std::memory_order_relaxed);
  }
  const uint64_t first = pieces.firsts[run];
  const uint64_t at = (first & ~Pieces::kAdded) + (i - pieces.starts[run]);
  return LineOf(first & Pieces::kAdded ? *pieces.added : *storage_, at);
}

MissionLines MissionLines::Spliced(const std::vector<Splice>& splices) const {
  auto pieces = std::make_shared<Pieces>();
  auto added = std::make_shared<Storage>();
  const std::shared_ptr<const Storage> base =
      storage_ ? storage_ : std::make_shared<const Storage>();
  // The runs of these lines: one run of every line when they were never spliced.
  std::vector<uint64_t> old_starts;
  std::vector<uint64_t> old_firsts;
  if (pieces_) {
    old_starts = pieces_->starts;
    old_firsts = pieces_->firsts;
  } else if (size() > 0) {
    old_starts = {0};
    old_firsts = {0};
  }
  // Adds the run of `count` lines from `first` of its source (kAdded: lines of `added`), merged
  // with the run before when it goes on from it.
  const auto add_run = [&](uint64_t first, uint64_t count) {
    if (count == 0) return;
    if (!pieces->starts.empty()) {
      const uint64_t previous_count = pieces->count - pieces->starts.back();
      if (pieces->firsts.back() + previous_count == first &&
          (pieces->firsts.back() & Pieces::kAdded) == (first & Pieces::kAdded)) {
        pieces->count += count;
        return;
      }
    }
    pieces->starts.push_back(pieces->count);
    pieces->firsts.push_back(first);
    pieces->count += count;
  };
  const auto add_lines = [&](std::string_view line) {
    added->bytes += line;
    added->ends.Add(added->bytes.size());
  };
  // Copies lines [from, to) of these lines: runs of the first lines are shared, lines inserted
  // before are copied into the new lines of their own.
  size_t run = 0;
  const auto keep = [&](uint64_t from, uint64_t to) {
    while (from < to) {
      while (run + 1 < old_starts.size() && old_starts[run + 1] <= from) ++run;
      const uint64_t run_end = run + 1 < old_starts.size() ? old_starts[run + 1] : size();
      const uint64_t end = std::min<uint64_t>(to, run_end);
      const uint64_t first = old_firsts[run] + (from - old_starts[run]);
      if (first & Pieces::kAdded) {
        const uint64_t at = added->ends.Size();
        for (uint64_t line = first & ~Pieces::kAdded;
             line < (first & ~Pieces::kAdded) + (end - from); ++line) {
          add_lines(LineOf(*pieces_->added, line));
        }
        add_run(at | Pieces::kAdded, end - from);
      } else {
        add_run(first, end - from);
      }
      from = end;
    }
  };
  uint64_t next = 0;
  for (const Splice& splice : splices) {
    keep(next, splice.at);
    const uint64_t at = added->ends.Size();
    for (const std::string& line : splice.insert) add_lines(line);
    add_run(at | Pieces::kAdded, splice.insert.size());
    next = splice.at + splice.remove;
  }
  keep(next, size());
  added->bytes.shrink_to_fit();
  added->ends.ShrinkToFit();
  pieces->starts.shrink_to_fit();
  pieces->firsts.shrink_to_fit();
  pieces->added = std::move(added);
  MissionLines out(base);
  out.pieces_ = std::move(pieces);
  return out;
}

bool operator==(const MissionLines& a, const MissionLines& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const MissionLines& a, const std::vector<std::string>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

MissionLines SplitMissionLines(std::string data) {
  auto storage = std::make_shared<MissionLines::Storage>();
  std::string& bytes = storage->bytes;
  bytes = std::move(data);
  size_t size = bytes.size();
  if (const size_t eof = bytes.find(kEndOfFile); eof != std::string::npos) {
    size = eof;
    if (!TrimView(std::string_view(bytes).substr(eof + 1)).empty()) {
      // Found before the lines move: the byte's file line and its column in it.
      const size_t line_start = bytes.rfind('\n', eof);
      storage->text_after_end = MissionLines::Place{
          static_cast<uint64_t>(std::count(bytes.begin(), bytes.begin() + eof, '\n')) + 1,
          line_start == std::string::npos ? eof + 1 : eof - line_start};
    }
  }

  // Each kept line moves down to the end of the one kept before it. The write position never
  // passes the read position, so the bytes are moved within the one buffer. The list of line ends
  // grows with the lines kept: a file of a gigabyte of line breaks reserves nothing.
  char* const base = bytes.data();
  size_t out = 0;
  size_t start = 0;
  uint64_t file_line = 0;  // of the line that begins at `start`, from 0
  // Undefined bytes are rare: one search finds the next, wherever it stands.
  size_t undefined = NextUndefined(base, 0, size);
  while (start < size) {
    // Blanks before a line, line breaks among them, are dropped as they come: a run of empty or
    // blank lines is crossed in one tight loop.
    size_t first = start;
    size_t breaks = 0;
    size_t line_start = start;  // of the file line the kept line stands on
    for (; first < size && IsBlank(base[first]); ++first) {
      if (base[first] == '\n') {
        ++breaks;
        line_start = first + 1;
      }
    }
    if (first == size) break;
    if (breaks > 0) {
      file_line += breaks;
      const uint64_t kept = storage->ends.Size();
      storage->skips.push_back({kept, file_line - kept});
    }
    const void* found = std::memchr(base + first, '\n', size - first);
    const size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - base) : size;
    size_t last = end;
    while (last > first && IsBlank(base[last - 1])) --last;
    if (undefined < end) {
      // Not a blank: the byte stands inside the kept text, which has not moved yet.
      storage->undefined_bytes.push_back({storage->ends.Size(), undefined - line_start + 1});
      undefined = NextUndefined(base, end + 1, size);
    }
    // A CR is a blank, so none stands at either end; one inside the line is dropped.
    for (size_t i = first; i < last;) {
      const void* cr = std::memchr(base + i, '\r', last - i);
      const size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - base) : last;
      std::memmove(base + out, base + i, stop - i);
      out += stop - i;
      i = stop + 1;
    }
    storage->ends.Add(out);
    start = end + 1;
    ++file_line;
  }
  bytes.resize(out);
  // The line ends grew by doubling: for a million tiles, a third of them would stay unused.
  storage->ends.ShrinkToFit();
  return MissionLines(std::move(storage));
}

MissionLines SplitMissionLines(std::string_view data) {
  return SplitMissionLines(std::string(data));
}

MissionLines SplitMissionLines(const char* data) { return SplitMissionLines(std::string(data)); }

}  // namespace vesk
