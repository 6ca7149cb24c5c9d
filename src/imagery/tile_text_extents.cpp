#include "imagery/tile_text_extents.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "mission/mission_text.h"

namespace vesk {
namespace {

constexpr char kEndOfFile = 26;  // the open stops reading there

using Extents = std::unordered_map<std::string_view, CellExtent>;

struct PartResult {
  Extents cells;
  bool sure = true;
  bool ends_text = false;  // a Ctrl+Z stands in this part: the parts after it are not read
};

const char* Find(const char* from, const char* end, char c) {
  const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
  return found ? static_cast<const char*>(found) : end;
}

void ReadLine(const char* text, std::string_view line, Extents& cells) {
  switch (StatementKind(line)) {
    case Statement::kPoly:
      // The fill reads the Z and h of every POLY that has tiles; one that fails is left to it.
      ReadObjectValue(line);
      return;
    case Statement::kTile: {
      const TileFieldViews fields = ReadTileFieldViews(line);
      if (fields.file.starts_with('-')) return;
      CellExtent& extent = cells.try_emplace(fields.file, CellExtent{fields.file}).first->second;
      extent.first = std::min(extent.first, static_cast<size_t>(line.data() - text));
      if (fields.width <= 0 || fields.height <= 0) return;
      extent.right = std::max(extent.right, int64_t{fields.x} + fields.width);
      extent.bottom = std::max(extent.bottom, int64_t{fields.y} + fields.height);
      return;
    }
    case Statement::kOther:
      return;
  }
}

// Reads the lines of [begin, end), which starts at a line's start.
void ReadPart(const char* text, const char* begin, const char* end, PartResult& result) {
  const char* const stop = Find(begin, end, kEndOfFile);
  result.ends_text = stop != end;
  try {
    for (const char* start = begin; start < stop;) {
      const char* const line_end = Find(start, stop, '\n');
      const std::string_view line = TrimView(std::string_view(start, line_end - start));
      start = line_end + 1;
      if (line.empty()) continue;
      // The open drops a CR inside a line, which joins the text around it.
      if (line.find('\r') != std::string_view::npos) {
        result.sure = false;
        return;
      }
      ReadLine(text, line, result.cells);
    }
  } catch (...) {
    result.sure = false;
  }
}

}  // namespace

std::optional<std::vector<CellExtent>> TileExtentsOfText(std::string_view bytes, int threads) {
  // A part of less than a megabyte is not worth a thread.
  constexpr size_t kLeastPart = size_t{1} << 20;
  const size_t parts = std::clamp<size_t>(bytes.size() / kLeastPart, 1,
                                          static_cast<size_t>(std::clamp(threads, 1, 64)));
  const char* const text = bytes.data();
  const char* const text_end = text + bytes.size();
  std::vector<const char*> starts{text};
  for (size_t part = 1; part < parts; ++part) {
    const char* const cut =
        Find(std::max(starts.back(), text + bytes.size() * part / parts), text_end, '\n');
    starts.push_back(cut == text_end ? text_end : cut + 1);
  }
  starts.push_back(text_end);

  std::vector<PartResult> results(parts);
  {
    std::vector<std::jthread> workers;
    for (size_t part = 1; part < parts; ++part) {
      workers.emplace_back(
          [&, part] { ReadPart(text, starts[part], starts[part + 1], results[part]); });
    }
    ReadPart(text, starts[0], starts[1], results[0]);
  }

  Extents all;
  for (PartResult& result : results) {
    if (!result.sure) return std::nullopt;
    for (const auto& [cell, extent] : result.cells) {
      CellExtent& merged = all.try_emplace(cell, CellExtent{cell}).first->second;
      merged.first = std::min(merged.first, extent.first);
      merged.right = std::max(merged.right, extent.right);
      merged.bottom = std::max(merged.bottom, extent.bottom);
    }
    if (result.ends_text) break;
  }
  std::vector<CellExtent> extents;
  extents.reserve(all.size());
  for (const auto& entry : all) extents.push_back(entry.second);
  return extents;
}

}  // namespace vesk
