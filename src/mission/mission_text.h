#pragma once

// The rules for reading one line of a mission file. Lines are byte strings (code page 1251) and are
// never decoded here.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/integer_text.h"

namespace vesk {

// What a trimmed line starts with, compared case-sensitively on its first four characters.
enum class Statement { kPoly, kTile, kOther };

// Blank characters are those of code 32 or less.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The text without blank characters at either end.
std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);

// The kind of a line, told from its trimmed text: "POLY…", "TILE…" (TILEID included), or other.
Statement StatementKind(std::string_view line);

// The text between the first and the second double quote of the line; empty without two quotes.
std::string ReadPolyName(std::string_view line);

// Z + h of a POLY statement: the fourth and fifth comma-separated pieces. Throws the conversion
// error for a piece that is no integer (a missing comma gives an empty piece).
int32_t ReadObjectValue(std::string_view line);

// The longest path the system accepts. A TILE statement's file field may be longer (lines have
// any length), but then it names no file: its picture is missing.
inline constexpr size_t kMaxPathBytes = 4096;

// The fields of a TILE (or TILEID) statement, its file and mirror as texts of their own
// (TileFields) or as parts of the line they were read from (TileFieldViews, valid while the line's
// bytes are).
template <typename Text>
struct BasicTileFields {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t shift_left = 0;
  int32_t shift_up = 0;
  int32_t light = 0;
  Text file;    // without its quotes
  Text mirror;  // without its quotes
};
using TileFields = BasicTileFields<std::string>;
using TileFieldViews = BasicTileFields<std::string_view>;

// Reads the seven integers, the file and the mirror of a TILE statement, cutting by position as the
// game's reader does. Throws the conversion error for a bad integer. The views copy nothing: a
// file field may be megabytes long.
TileFieldViews ReadTileFieldViews(std::string_view line);
TileFields ReadTileFields(std::string_view line);

// The three characters after the first "." of a file name (fewer when the name ends sooner);
// without a ".", its first three characters.
std::string TileFormat(std::string_view file);

}  // namespace vesk
