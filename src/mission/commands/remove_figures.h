#pragma once

#include <vector>

#include "mission/commands/change_lines.h"

namespace vesk {

// Takes figures out of the mission with tiles of other figures, in one change: of each POLY of
// `polys` its POLY statement and the POINT, RADIO, EXTRAINFO and TILE statements up to the next
// POLY (other lines, such as remarks, stay), and the TILE statements of `tiles`. Undone, every line
// comes back with its identity, row and edits. A POLY or tile that does not exist throws the list
// index error here, before anything changes.
class RemoveFigures : public ChangeLines {
 public:
  RemoveFigures(OpenedMission& mission, const std::vector<int32_t>& polys,
                const std::vector<int32_t>& tiles, QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, const std::vector<int32_t>& polys,
                           const std::vector<int32_t>& tiles);
};

}  // namespace vesk
