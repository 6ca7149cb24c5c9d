/*
 * Collects the line numbers of whole figures and of single tiles into one removal list, read from
 * the mission as it stands, so no number shifts while the list is built.
 */
#include "mission/commands/remove_figures.h"

#include <algorithm>

#include "mission/mission_edits.h"
#include "platform/errors.h"

namespace vesk {

RemoveFigures::RemoveFigures(OpenedMission& mission, const std::vector<int32_t>& polys,
                             const std::vector<int32_t>& tiles, QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, polys, tiles), parent) {}

LineChange RemoveFigures::Change(const OpenedMission& mission, const std::vector<int32_t>& polys,
                                 const std::vector<int32_t>& tiles) {
  const MissionDocument& doc = mission.Indexed();
  LineChange change;
  for (const int32_t poly : polys) {
    const std::vector<int32_t> lines = FigureLines(doc, poly);
    change.removed.insert(change.removed.end(), lines.begin(), lines.end());
  }
  for (const int32_t tile : tiles) {
    if (tile < 0 || static_cast<size_t>(tile) >= doc.tiles.size()) ThrowListIndexError(tile);
    change.removed.push_back(doc.tiles[static_cast<size_t>(tile)].line);
  }
  std::sort(change.removed.begin(), change.removed.end());
  change.removed.erase(std::unique(change.removed.begin(), change.removed.end()),
                       change.removed.end());
  return change;
}

}  // namespace vesk
