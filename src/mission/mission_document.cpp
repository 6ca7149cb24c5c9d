#include "mission/mission_document.h"

#include <algorithm>

#include "mission/bulk_memory.h"
#include "mission/mission_text.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vesk {
namespace {

constexpr char kEndOfFile = 26;  // Ctrl+Z: the old text-file reader stops there.

// A trimmed line with every CR inside it dropped. Trimming first is safe: a CR is itself a blank,
// so dropping it before or after trimming leaves the same text.
std::string KeptLine(std::string_view trimmed) {
  size_t cr = trimmed.find('\r');
  if (cr == std::string_view::npos) return std::string(trimmed);
  std::string line;
  line.reserve(trimmed.size() - 1);
  size_t start = 0;
  while (cr != std::string_view::npos) {
    line.append(trimmed.substr(start, cr - start));
    start = cr + 1;
    cr = trimmed.find('\r', start);
  }
  line.append(trimmed.substr(start));
  return line;
}

}  // namespace

std::pair<int32_t, int32_t> MissionDocument::PolyLineRange(int32_t p) const {
  if (p < 0 || static_cast<size_t>(p) >= polys.size()) ThrowListIndexError(p);
  const int32_t first = polys[p].line;
  const int32_t end = static_cast<size_t>(p) + 1 < polys.size()
                          ? polys[p + 1].line
                          : static_cast<int32_t>(lines.size());
  return {first, end};
}

void MissionDocument::Clear() {
  // Assigning fresh containers gives their memory back; clear() would keep the capacity.
  lines = {};
  polys = {};
  tiles = {};
  path.clear();
}

std::vector<std::string> SplitMissionLines(std::string_view data) {
  if (const size_t eof = data.find(kEndOfFile); eof != std::string_view::npos) {
    data = data.substr(0, eof);
  }
  // One pass to size the list saves the reallocations (and the peak of two copies) on big missions.
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(std::count(data.begin(), data.end(), '\n')) + 1);
  AdviseBulkWrite(lines.data(), lines.capacity() * sizeof(std::string));

  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();  // a last line without a line end
    const std::string_view trimmed = TrimView(data.substr(start, end - start));
    if (!trimmed.empty()) lines.push_back(KeptLine(trimmed));
    start = end + 1;
  }
  return lines;
}

void ReadMissionFile(const QString& path, MissionDocument& doc) {
  // The open action takes the path and starts new lines before reading; on a read error the path
  // stays set and the lines stay empty.
  doc.path = path;
  doc.lines = {};
  const std::string bytes = ReadFileBytes(path);
  doc.lines = SplitMissionLines(bytes);
}

void IndexMission(MissionDocument& doc) {
  doc.polys.clear();
  doc.tiles.clear();
  int32_t poly = -1;
  const int32_t count = static_cast<int32_t>(doc.lines.size());
  for (int32_t j = 0; j < count; ++j) {
    const std::string& line = doc.lines[j];
    switch (StatementKind(line)) {
      case Statement::kPoly:
        ++poly;
        doc.polys.push_back(TAPoly{j, {}, ReadPolyName(line)});
        break;
      case Statement::kTile: {
        const int32_t tile = static_cast<int32_t>(doc.tiles.size());
        doc.tiles.push_back(TATile{j, poly});
        // A tile above the first POLY belongs to no figure: it is indexed (it has a table row and a
        // picture) but no POLY lists it, so nothing can reach a figure that does not exist.
        if (poly >= 0) doc.polys[poly].tiles.push_back(tile);
        break;
      }
      case Statement::kOther:
        break;
    }
  }
}

}  // namespace vesk
