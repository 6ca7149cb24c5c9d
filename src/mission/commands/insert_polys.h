#pragma once

#include <string>
#include <vector>

#include "mission/commands/change_lines.h"

namespace vesk {

// Puts figures in front of POLY `at` (the POLY count: at the end of the mission): `statements`,
// trimmed lines of which the first is a POLY statement, each TILE statement among them with the
// row the fill makes of it. A bad POLY or TILE field throws its conversion error here, before
// anything is changed.
class InsertPolys : public ChangeLines {
 public:
  InsertPolys(OpenedMission& mission, int32_t at, std::vector<std::string> statements,
              QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, int32_t at,
                           std::vector<std::string> statements);
};

}  // namespace vesk
