#pragma once

#include <vector>

#include "mission/commands/change_lines.h"

namespace vesk {

// Puts new tiles in front of tile `at` (the tile count: after the last tile, or at the end of a
// mission without tiles), one TILE statement a row, written as the export writes a row. They
// belong to the POLY of the place they go to, whose Object value their rows take ("0" for none).
// A POLY line whose Object value cannot be read throws its conversion error here, before anything
// is changed.
class InsertTiles : public ChangeLines {
 public:
  InsertTiles(OpenedMission& mission, int32_t at, std::vector<TileRow> rows,
              QUndoCommand* parent = nullptr);

  static LineChange Change(const OpenedMission& mission, int32_t at, std::vector<TileRow> rows);
};

}  // namespace vesk
