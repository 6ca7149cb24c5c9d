/*
 * Translates tile numbers into the mission lines their TILE statements stand on and hands that
 * list to the ChangeLines base when the command is built. Both constructors go through a static
 * Change, which only reads the tile index, so the index must match the current lines.
 */
#include "mission/commands/remove_tiles.h"

#include "platform/errors.h"

namespace vesk {

RemoveTiles::RemoveTiles(OpenedMission& mission, int32_t first, int32_t count, QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, first, count), parent) {}

RemoveTiles::RemoveTiles(OpenedMission& mission, const std::vector<int32_t>& tiles,
                         QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, tiles), parent) {}

LineChange RemoveTiles::Change(const OpenedMission& mission, const std::vector<int32_t>& tiles) {
  const std::vector<TATile>& index = mission.Indexed().tiles;
  LineChange change;
  int32_t previous = -1;
  for (const int32_t tile : tiles) {
    // Starting from -1, the first test turns away negative, repeated and descending numbers alike:
    // {3, 3} throws at the second 3.
    if (tile <= previous || static_cast<size_t>(tile) >= index.size()) ThrowListIndexError(tile);
    previous = tile;
    change.removed.push_back(index[static_cast<size_t>(tile)].line);
  }
  return change;
}

LineChange RemoveTiles::Change(const OpenedMission& mission, int32_t first, int32_t count) {
  const std::vector<TATile>& tiles = mission.Indexed().tiles;
  // An empty range at the end passes: with 10 tiles, first 10 and count 0 remove nothing.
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
