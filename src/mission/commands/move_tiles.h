#pragma once

#include "mission/commands/change_lines.h"

namespace vesk {

// Moves tiles `first` to `first + count - 1` in front of tile `to` (counted as before the move; the
// tile count: after the last tile): their TILE statements go there with their rows, edits and
// identities; every other line stays. Their rows keep their cells, the Object value too. A `to`
// inside the moved tiles, or just after them, moves nothing.
class MoveTiles : public ChangeLines {
 public:
  MoveTiles(OpenedMission& mission, int32_t first, int32_t count, int32_t to,
            QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, int32_t first, int32_t count, int32_t to);
};

}  // namespace vesk
