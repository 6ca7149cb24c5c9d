#pragma once

#include <vector>

#include "mission/commands/change_lines.h"

namespace vesk {

// Copies tiles: right after each tile's TILE statement a copy of it as it stands now (its row's
// edits made), moved by (dx, dy) within the 32-bit range, every other byte of the statement kept.
// The copies' rows are the tiles' rows so moved; they belong to the same POLYs. `tiles` ascending,
// each once. A field that is no integer throws its conversion error here, before anything changes.
class DuplicateTiles : public ChangeLines {
 public:
  DuplicateTiles(OpenedMission& mission, const std::vector<int32_t>& tiles, int32_t dx, int32_t dy,
                 QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, const std::vector<int32_t>& tiles,
                           int32_t dx, int32_t dy);
  // Where the copies stand once made: the k-th tile's copy (from 0) is tile tiles[k] + k + 1.
  static std::vector<int32_t> CopiesOf(const std::vector<int32_t>& tiles);
};

}  // namespace vesk
