#pragma once

#include <iosfwd>

#include "tool/tool_commands.h"

namespace vesk::tool {

// `extract --game DIR [--poly P]... [--tile N]... [--no-renumber] [--fill RRGGBB] MISSION BASE`:
// opens the mission as the editor does (read, index, tile table, picture load from DIR), shows the
// extraction copies of every chosen tile (each tile of each --poly and each --tile), and writes the
// object package BASE.txt, BASE.bmp and BASE_WAD as "Extract selected" does with the view not
// scrolled: POLYs and single tiles in the order given, renumbering unless --no-renumber, the fill
// colour --fill (hexadecimal red, green, blue; white by default). Writes the picture files that
// could not be copied to `out`, one name a line.
// Usage errors (nothing written): a missing --game, MISSION or BASE, a malformed option, a --poly
// or
// --tile that names no POLY or tile of the mission. Failures (vesk::Error): the mission cannot be
// read, a cell or a Z is no integer, a picture file cannot be read, a file cannot be written; what
// was written before a Z failure stays.
int RunExtract(const ParsedArgs& args, std::ostream& out, std::ostream& err);

}  // namespace vesk::tool
