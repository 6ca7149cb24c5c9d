/*
 * Both directions hand the same stored list to the mission, and only the flag picks which side of
 * each change is written.
 */
#include "mission/commands/edit_tile_cells.h"

namespace vesk {

EditTileCells::EditTileCells(OpenedMission& mission, std::vector<CellChange> changes,
                             QUndoCommand* parent)
    : QUndoCommand(parent), mission_(mission), changes_(std::move(changes)) {}

void EditTileCells::redo() { mission_.ApplyCells(changes_, false); }

void EditTileCells::undo() { mission_.ApplyCells(changes_, true); }

}  // namespace vesk
