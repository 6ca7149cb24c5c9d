/*
 * Builds the line change that inserts a moved copy after each given tile, and leaves applying it
 * to the base command. Change runs before the base is constructed, so an error thrown there leaves
 * no command behind.
 */
#include "mission/commands/duplicate_tiles.h"

#include "mission/mission_edits.h"
#include "platform/errors.h"

namespace vesk {

DuplicateTiles::DuplicateTiles(OpenedMission& mission, const std::vector<int32_t>& tiles,
                               int32_t dx, int32_t dy, QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, tiles, dx, dy), parent) {}

LineChange DuplicateTiles::Change(const OpenedMission& mission, const std::vector<int32_t>& tiles,
                                  int32_t dx, int32_t dy) {
  const MissionDocument& doc = mission.Indexed();
  LineChange change;
  int32_t shift = 0;
  int32_t previous = -1;
  for (const int32_t tile : tiles) {
    // Starting from -1, this also refuses negative and repeated tiles; the line arithmetic below
    // relies on ascending order.
    if (tile <= previous || static_cast<size_t>(tile) >= doc.tiles.size()) {
      ThrowListIndexError(tile);
    }
    previous = tile;
    TileRow row = mission.Table().Row(tile + 1);
    row[kColX] = std::to_string(MovedWithinRange(StrToInt(row[kColX]), dx));
    row[kColY] = std::to_string(MovedWithinRange(StrToInt(row[kColY]), dy));
    PlacedLine placed;
    placed.line = doc.tiles[static_cast<size_t>(tile)].line + 1 + shift++;
    placed.text = MovedTileStatement(TileStatementNow(mission, tile), dx, dy);
    placed.row = TileRowState{std::move(row), std::nullopt, {}};
    change.inserted.push_back(std::move(placed));
  }
  return change;
}

std::vector<int32_t> DuplicateTiles::CopiesOf(const std::vector<int32_t>& tiles) {
  std::vector<int32_t> copies;
  copies.reserve(tiles.size());
  for (size_t k = 0; k < tiles.size(); ++k) {
    // Each earlier copy pushes later tiles up by one: tiles 2 and 5 give copies 3 and 7.
    copies.push_back(tiles[k] + static_cast<int32_t>(k) + 1);
  }
  return copies;
}

}  // namespace vesk
