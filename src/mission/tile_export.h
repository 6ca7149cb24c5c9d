#pragma once

#include <string>
#include <vector>

#include "mission/tile_table.h"

namespace vesk {

// The TILE statement of one table row, bytes as the cells hold them (neither trimmed nor read as
// numbers): a tab, "TILE" and two spaces, the seven cells X to light each followed by ", ", then
// the file cell up to and including its first "." (nothing without a ".") with the format cell as
// its ending, and the mirror cell, both in double quotes and joined by "," without a space.
std::string TileExportLine(const TileRow& row);

// The TILE statements of every row whose X cell is not empty, in row order.
std::vector<std::string> ExportTileLines(const TileTable& table);

// The bytes of an export file: every line followed by CR LF, the last one too.
std::string TileExportFileBytes(const std::vector<std::string>& lines);

}  // namespace vesk
