/*
 * Applies a line change and keeps the inverse the mission returns, so redo and undo must
 * alternate.
 */
#include "mission/commands/change_lines.h"

namespace vesk {

ChangeLines::ChangeLines(OpenedMission& mission, LineChange change, QUndoCommand* parent)
    : QUndoCommand(parent), mission_(mission), change_(std::move(change)) {}

void ChangeLines::redo() { inverse_ = mission_.ApplyLineChange(change_); }

void ChangeLines::undo() { change_ = mission_.ApplyLineChange(inverse_); }

}  // namespace vesk
