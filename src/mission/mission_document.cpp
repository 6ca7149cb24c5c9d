#include "mission/mission_document.h"

#include <algorithm>

#include "mission/mission_text.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vesk {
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

void ReadMissionFile(const QString& path, MissionDocument& doc) {
  // The open action takes the path and starts new lines before reading; on a read error the path
  // stays set and the lines stay empty.
  doc.path = path;
  doc.lines = {};
  doc.lines = SplitMissionLines(ReadFileBytes(path));
}

void IndexMission(MissionDocument& doc) {
  doc.polys.clear();
  doc.tiles.clear();
  const int32_t count = static_cast<int32_t>(doc.lines.size());
  // The statements are counted first, so that every list is made at its size once: growing them
  // by doubling moved a million tiles and their figures' names about twice, and left tens of
  // megabytes to give back.
  std::vector<int32_t> tiles_of_poly;
  int32_t tile_count = 0;
  for (int32_t j = 0; j < count; ++j) {
    switch (StatementKind(doc.lines[j])) {
      case Statement::kPoly:
        tiles_of_poly.push_back(0);
        break;
      case Statement::kTile:
        ++tile_count;
        if (!tiles_of_poly.empty()) ++tiles_of_poly.back();
        break;
      case Statement::kOther:
        break;
    }
  }
  doc.polys.reserve(tiles_of_poly.size());
  doc.tiles.reserve(static_cast<size_t>(tile_count));
  int32_t poly = -1;
  for (int32_t j = 0; j < count; ++j) {
    const std::string_view line = doc.lines[j];
    switch (StatementKind(line)) {
      case Statement::kPoly:
        ++poly;
        doc.polys.push_back(TAPoly{j, {}, ReadPolyName(line)});
        doc.polys.back().tiles.reserve(static_cast<size_t>(tiles_of_poly[poly]));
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
  // A document indexed before may have left longer lists.
  doc.polys.shrink_to_fit();
  doc.tiles.shrink_to_fit();
}

}  // namespace vesk
