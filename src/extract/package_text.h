#pragma once

// The text of an object package: a header with the object's origin on the map and its base height,
// then the chosen mission lines with their number marks. Bytes in, bytes out.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "mission/mission_document.h"

namespace vesk {

// The package text, every line ended by CR LF:
// - the header ";" left "," top "," Z, where Z is the smallest Z that MarkPolyNumber read from a
//   chosen POLY statement, 0 when it read none (always 0 with `renumber` off);
// - the line of each tile of `tiles`, in that order (the single tiles);
// - for each POLY of `polys`, in that order: its block (PolyLineRange), each line that begins with
//   "POLY" marked by MarkPolyNumber when `renumber` is on; then, the first time a base name
//   (CompanionBaseName) comes up in this text, the block of the first POLY named base + "EXP1",
//   marked by MarkCompanionNumber when `renumber` is on and appended unmarked otherwise.
// Repeats in either list repeat the lines. A tile or POLY number that names none (negative or past
// the index) is passed over. A Z that is no integer throws the conversion error.
std::string BuildPackageText(const MissionDocument& doc, std::span<const int32_t> tiles,
                             std::span<const int32_t> polys, bool renumber, int64_t left,
                             int64_t top);

}  // namespace vesk
