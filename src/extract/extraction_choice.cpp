/*
 * Finds the tiles that a click or a list entry stands for, checking POLY numbers against the
 * document before they index it.
 */
#include "extract/extraction_choice.h"

namespace vesk {

std::optional<ClickChoice> ChooseByClick(const MissionDocument& doc, int32_t tile,
                                         bool whole_poly) {
  if (tile < 0 || static_cast<size_t>(tile) >= doc.tiles.size()) return std::nullopt;
  if (!whole_poly) return ClickChoice{tile, {tile}};
  const int32_t poly = doc.tiles[static_cast<size_t>(tile)].poly;
  // A tile without a valid POLY gives no choice here, though it can still be chosen singly.
  if (poly < 0 || static_cast<size_t>(poly) >= doc.polys.size()) return std::nullopt;
  return ClickChoice{poly, doc.polys[static_cast<size_t>(poly)].tiles};
}

std::vector<int32_t> TilesOfEntry(const MissionDocument& doc, int32_t number, bool poly_entry) {
  if (!poly_entry) return {number};
  if (number < 0 || static_cast<size_t>(number) >= doc.polys.size()) return {};
  return doc.polys[static_cast<size_t>(number)].tiles;
}

}  // namespace vesk
