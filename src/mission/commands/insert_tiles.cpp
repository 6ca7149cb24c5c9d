/*
 * Picks a line and an owning POLY for the new tiles, reads that POLY's Object value once, then
 * writes each row out as a statement and keeps the row beside its text.
 */
#include "mission/commands/insert_tiles.h"

#include "mission/mission_text.h"
#include "mission/tile_export.h"
#include "platform/errors.h"

namespace vesk {

InsertTiles::InsertTiles(OpenedMission& mission, int32_t at, std::vector<TileRow> rows,
                         QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, at, std::move(rows)), parent) {}

LineChange InsertTiles::Change(const OpenedMission& mission, int32_t at,
                               std::vector<TileRow> rows) {
  const MissionDocument& doc = mission.Indexed();
  const int32_t count = static_cast<int32_t>(doc.tiles.size());
  if (at < 0 || at > count) ThrowListIndexError(at);
  int32_t line = 0;
  int32_t poly = -1;
  if (at < count) {
    line = doc.tiles[static_cast<size_t>(at)].line;
    poly = doc.tiles[static_cast<size_t>(at)].poly;
  } else if (count > 0) {
    // Directly below the last tile, not at the mission's end, so lines that follow that tile stay
    // below the new ones.
    line = doc.tiles.back().line + 1;
    poly = doc.tiles.back().poly;
  } else {
    line = static_cast<int32_t>(doc.lines.size());
    // Without POLY statements this gives -1, which selects "0" below.
    poly = static_cast<int32_t>(doc.polys.size()) - 1;
  }
  const std::string object =
      poly < 0
          ? std::string("0")
          : std::to_string(ReadObjectValue(doc.lines[static_cast<size_t>(doc.polys[poly].line)]));
  LineChange change;
  for (TileRow& row : rows) {
    // Overwrites the caller's value before the export, so text and stored row are made from the
    // same cells; the row is moved away only afterwards.
    row[kColObject] = object;
    PlacedLine placed;
    placed.line = line++;
    placed.text = Trim(TileExportLine(row));
    placed.row = TileRowState{std::move(row), std::nullopt, {}};
    change.inserted.push_back(std::move(placed));
  }
  return change;
}

}  // namespace vesk
