#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mission/mission_document.h"

namespace vesk {

// What a click on the picture of a tile chooses in the extraction mode: the number that goes into a
// choice list and the tiles whose pictures the click hides and whose extraction copies it shows.
struct ClickChoice {
  int32_t number = 0;          // the tile number ("Tile") or its POLY number ("Poly")
  std::vector<int32_t> tiles;  // the tile alone, or every tile of the POLY in its order
};

// The choice of a click on tile `tile`: with `whole_poly` its POLY and all of that POLY's tiles,
// otherwise the tile alone. A tile that stands before every POLY has no POLY to choose: nothing.
// A tile number outside the mission chooses nothing either.
std::optional<ClickChoice> ChooseByClick(const MissionDocument& doc, int32_t tile, bool whole_poly);

// The tiles a choice list entry stands for when it is taken back: every tile of POLY `number`
// (none when no such POLY exists), or the tile `number` itself.
std::vector<int32_t> TilesOfEntry(const MissionDocument& doc, int32_t number, bool poly_entry);

}  // namespace vesk
