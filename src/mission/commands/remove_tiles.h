#pragma once

#include "mission/commands/change_lines.h"

namespace vesk {

// Takes tiles `first` to `first + count - 1` out of the mission: their TILE statements and rows go;
// every other line stays. Undone, they come back with their lines, rows and edits.
class RemoveTiles : public ChangeLines {
 public:
  RemoveTiles(OpenedMission& mission, int32_t first, int32_t count, QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, int32_t first, int32_t count);
};

}  // namespace vesk
