#include "mission/commands/remove_tiles.h"

#include "platform/errors.h"

namespace vesk {

RemoveTiles::RemoveTiles(OpenedMission& mission, int32_t first, int32_t count, QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, first, count), parent) {}

LineChange RemoveTiles::Change(const OpenedMission& mission, int32_t first, int32_t count) {
  const std::vector<TATile>& tiles = mission.Indexed().tiles;
  if (first < 0 || count < 0 ||
      static_cast<size_t>(first) + static_cast<size_t>(count) > tiles.size()) {
    ThrowListIndexError(first < 0 || static_cast<size_t>(first) >= tiles.size() ? first
                                                                                : first + count);
  }
  LineChange change;
  for (int32_t tile = first; tile < first + count; ++tile) {
    change.removed.push_back(tiles[static_cast<size_t>(tile)].line);
  }
  return change;
}

}  // namespace vesk
