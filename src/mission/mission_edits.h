#pragma once

// What the editing actions of the map make of the open mission's statements: the statement a
// tile's row stands for now, statements moved, new TILE statements, a figure's fields, the lines a
// figure is made of, and where new tiles of a figure go. The commands (src/mission/commands/) make
// the changes; these rules say what they are.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mission/opened_mission.h"

namespace vesk {

// A value moved by `by`, stopped at the 32-bit range.
int32_t MovedWithinRange(int32_t value, int64_t by);

// Tile `tile`'s TILE statement as Save would write it now: its line with its row's edits made.
std::string TileStatementNow(const OpenedMission& mission, int32_t tile);

// A TILE statement (trimmed) with X and Y moved by (dx, dy), each stopped at the 32-bit range;
// every other byte of it stays. Throws the conversion error of a field that is no integer.
std::string MovedTileStatement(std::string_view statement, int64_t dx, int64_t dy);

// TILE statements moved together so that the first one's X and Y become (x, y).
std::vector<std::string> MovedToPoint(std::vector<std::string> statements, int32_t x, int32_t y);

// The trimmed TILE statements among the lines of `text` (LF, CR LF or CR between them), in order.
std::vector<std::string> TileStatementsIn(std::string_view text);

// The tiles' statements as they stand now, each followed by CR LF: the text Copy puts on the
// clipboard.
std::string TileLinesText(const OpenedMission& mission, const std::vector<int32_t>& tiles);

// A new TILE statement of the picture file field `file` at (x, y), Width and Height 0 (the
// picture's size), no shifts, light 0, mirror of three blanks, written as the export writes a row.
std::string NewTileStatement(const std::string& file, int32_t x, int32_t y);

// The line in front of which new tiles of POLY `poly` go: after its last tile, or, without tiles,
// after its own lines (in front of the next POLY). -1: at the end of the mission.
int32_t LineAfterTilesOf(const MissionDocument& doc, int32_t poly);

// The POLY of the statement on mission line `line`: the last POLY at or above it; -1 for none.
int32_t PolyAboveLine(const MissionDocument& doc, int32_t line);

// The lines a figure is made of: its POLY statement, the POINT, RADIO and EXTRAINFO statements and
// the TILE statements up to the next POLY, ascending. Other lines (remarks) stay with the mission.
std::vector<int32_t> FigureLines(const MissionDocument& doc, int32_t poly);

// The fields of a POLY statement the figure panel edits: the name (between the first two double
// quotes) and the first four integers after it, cut as the Object value is read (commas counted
// from the start of the line).
struct PolyFields {
  std::string name;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int32_t h = 0;
  bool operator==(const PolyFields&) const = default;
};
// Throws the conversion error of a field that is no integer.
PolyFields ReadPolyFields(std::string_view line);
// The statement with these fields written in place of its own, every other byte kept (the blanks
// after a comma too); nothing when the line has no two quotes or fewer than five commas after the
// name's, or when the name holds a double quote or a comma.
std::optional<std::string> WithPolyFields(std::string_view line, const PolyFields& fields);

}  // namespace vesk
