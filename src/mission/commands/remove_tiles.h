#pragma once

#include <vector>

#include "mission/commands/change_lines.h"

namespace vesk {

// Takes tiles `first` to `first + count - 1` out of the mission: their TILE statements and rows go;
// every other line stays. Undone, they come back with their lines, rows and edits.
class RemoveTiles : public ChangeLines {
 public:
  RemoveTiles(OpenedMission& mission, int32_t first, int32_t count, QUndoCommand* parent = nullptr);
  // Tiles anywhere in the mission, in one change: `tiles` ascending, each once.
  RemoveTiles(OpenedMission& mission, const std::vector<int32_t>& tiles,
              QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, int32_t first, int32_t count);
  static LineChange Change(const OpenedMission& mission, const std::vector<int32_t>& tiles);
};

}  // namespace vesk
