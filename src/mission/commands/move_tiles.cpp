#include "mission/commands/move_tiles.h"

#include "platform/errors.h"

namespace vesk {

MoveTiles::MoveTiles(OpenedMission& mission, int32_t first, int32_t count, int32_t to,
                     QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, first, count, to), parent) {}

LineChange MoveTiles::Change(const OpenedMission& mission, int32_t first, int32_t count,
                             int32_t to) {
  const MissionDocument& doc = mission.Indexed();
  const int32_t tiles = static_cast<int32_t>(doc.tiles.size());
  if (first < 0 || first >= tiles) ThrowListIndexError(first);
  if (count < 0 || first + count > tiles) ThrowListIndexError(first + count);
  if (to < 0 || to > tiles) ThrowListIndexError(to);
  LineChange change;
  if (count == 0 || (to >= first && to <= first + count)) return change;
  // Where the lines go, counted as before the move: in front of tile `to`'s line, or after the
  // last tile's line.
  const int32_t at =
      to < tiles ? doc.tiles[static_cast<size_t>(to)].line : doc.tiles.back().line + 1;
  const int32_t first_line = doc.tiles[static_cast<size_t>(first)].line;
  for (int32_t tile = first; tile < first + count; ++tile) {
    change.removed.push_back(doc.tiles[static_cast<size_t>(tile)].line);
  }
  // After the move a line in front of `at` stands `count` higher when the tiles came from above.
  const int32_t base = at > first_line ? at - count : at;
  for (int32_t i = 0; i < count; ++i) {
    PlacedLine placed;
    placed.line = base + i;
    placed.from = change.removed[static_cast<size_t>(i)];
    change.inserted.push_back(std::move(placed));
  }
  return change;
}

}  // namespace vesk
