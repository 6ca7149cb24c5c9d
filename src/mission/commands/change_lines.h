#pragma once

#include <QUndoCommand>

#include "mission/opened_mission.h"

namespace vesk {

// A change of the mission's lines as a step of undo: redone, the change is made; undone, the
// change that undoes it, which the mission gave when it made it. Statements put back keep their
// identities, their rows and their rows' edits. InsertTiles and RemoveTiles say what changes.
class ChangeLines : public QUndoCommand {
 public:
  ChangeLines(OpenedMission& mission, LineChange change, QUndoCommand* parent = nullptr);
  void redo() override;
  void undo() override;

 private:
  OpenedMission& mission_;
  LineChange change_;
  LineChange inverse_;
};

}  // namespace vesk
