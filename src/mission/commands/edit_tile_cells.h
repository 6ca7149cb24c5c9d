#pragma once

#include <QUndoCommand>
#include <vector>

#include "mission/opened_mission.h"

namespace vesk {

// Sets cells of the tile table: redone, each cell gets its `after` bytes; undone, its `before`.
class EditTileCells : public QUndoCommand {
 public:
  EditTileCells(OpenedMission& mission, std::vector<CellChange> changes,
                QUndoCommand* parent = nullptr);
  void redo() override;
  void undo() override;

 private:
  OpenedMission& mission_;
  std::vector<CellChange> changes_;
};

}  // namespace vesk
