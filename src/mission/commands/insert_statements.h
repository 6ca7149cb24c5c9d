#pragma once

#include <string>
#include <vector>

#include "mission/commands/change_lines.h"

namespace vesk {

// Puts statements in front of mission line `at` (the line count, or -1: at the end): `statements`,
// each trimmed (blank ones left out), every TILE statement with the row the fill makes of it, with
// the Object value of the POLY statement above it (among those put in, else the mission's, "0" for
// none). Put POLY statements only where no tile of the mission follows them (at the end): the
// tiles below keep their rows. A bad POLY or TILE field throws its conversion error here, before
// anything is changed.
class InsertStatements : public ChangeLines {
 public:
  InsertStatements(OpenedMission& mission, int32_t at, std::vector<std::string> statements,
                   QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, int32_t at,
                           std::vector<std::string> statements);
};

}  // namespace vesk
