#pragma once

#include "mission/commands/change_lines.h"

namespace vesk {

// Takes figures `first` to `first + count - 1` out of the mission: each POLY's lines from its own
// line up to the line before the next POLY (the last: to the end), its tiles with their rows.
class RemovePolys : public ChangeLines {
 public:
  RemovePolys(OpenedMission& mission, int32_t first, int32_t count, QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, int32_t first, int32_t count);
};

}  // namespace vesk
