#pragma once

// The number marks of an object package: how a POLY statement's number becomes the mark "!" that
// the compositing window later replaces by the object's ordinal, and how a POLY's explosion
// companion is named. Lines are mission bytes (code page 1251), never decoded here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// A POLY statement with its number mark, and the Z field read from it.
struct MarkedPoly {
  std::string line;
  std::optional<int32_t> z;  // none when the line has no quoted name
};

// Marks a POLY statement. Positions count from 1; a position outside the line holds no digit and
// no quote. With q1 the first double quote and q2 the next one:
// - no q2: the line is unchanged and no Z is read;
// - the name ends in a run of digits, or in digits and one more character: the run of digits is
//   replaced by "!" ("HOUSE12" -> "HOUSE!", "HOUSE12a" -> "HOUSE!a", "77" -> "!");
// - otherwise "!" is appended when the line holds a ";" anywhere, ";!" when it holds none.
// The Z is the text between the third and the fourth comma counted from the end of the replaced
// digits (from q2 when nothing was replaced), trimmed; an empty text (fewer than four commas) or
// any text that is no integer throws the conversion error.
// Only characters of the name count as its ending: an empty name ("") gets the mark at the end.
MarkedPoly MarkPolyNumber(std::string_view line);

// Marks the POLY statement of an explosion companion: when the character before the name's last
// four characters ("EXP1") is a digit, that run of digits becomes "!" ("HOUSE12EXP1" ->
// "HOUSE!EXP1"); otherwise "!" or ";!" is appended as by MarkPolyNumber. No q2: unchanged. No Z.
std::string MarkCompanionNumber(std::string_view line);

// The base name under which a POLY named `name` looks for its explosion companion (base + "EXP1"):
// the name without its last character when that character is no digit and the one before it is
// ("HOUSE12a" -> "HOUSE12"), the name itself when it ends in a digit; none when neither of its
// last two characters is a digit (an empty name included).
std::optional<std::string> CompanionBaseName(std::string_view name);

// The name of the companion of a POLY whose base name is `base`.
std::string CompanionName(std::string_view base);

}  // namespace vesk
