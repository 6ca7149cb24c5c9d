/*
 * Rewrites one POLY statement and brings the Object cells of its tiles into line with it, as a
 * single undo step. The constructor only gathers the work into child commands; Qt redoes them in
 * order and undoes them in reverse, so the line changes before the cells do.
 */
#include "mission/commands/edit_poly_fields.h"

#include "mission/commands/change_lines.h"
#include "mission/commands/edit_tile_cells.h"
#include "mission/mission_text.h"
#include "platform/errors.h"

namespace vesk {

EditPolyFields::EditPolyFields(OpenedMission& mission, int32_t poly, const PolyFields& fields,
                               QUndoCommand* parent)
    : QUndoCommand(parent) {
  const MissionDocument& doc = mission.Indexed();
  if (poly < 0 || static_cast<size_t>(poly) >= doc.polys.size()) ThrowListIndexError(poly);
  const TAPoly& entry = doc.polys[static_cast<size_t>(poly)];
  const std::optional<std::string> text = WithPolyFields(mission.ShownLine(entry.line), fields);
  if (!text) ThrowListIndexError(entry.line);
  // Read back from the rewritten statement, so the cells get the value that the text really holds.
  const std::string object = std::to_string(ReadObjectValue(*text));
  // The statement is a new line of the mission in the place of the old one, the same figure.
  LineChange change;
  change.removed.push_back(entry.line);
  PlacedLine placed;
  placed.line = entry.line;
  placed.text = Trim(*text);
  // Carrying the old id over keeps the figure's identity although its line is removed and inserted
  // anew.
  placed.id = mission.PolyId(poly);
  change.inserted.push_back(std::move(placed));
  // Passing `this` as parent hands the child's ownership to this command.
  new ChangeLines(mission, std::move(change), this);
  std::vector<CellChange> cells;
  for (const int32_t tile : entry.tiles) {
    const int row = tile + 1;
    std::string before = mission.Table().Cell(row, kColObject);
    if (before != object) cells.push_back({row, kColObject, std::move(before), object});
  }
  if (!cells.empty()) new EditTileCells(mission, std::move(cells), this);
}

}  // namespace vesk
