#pragma once

#include <QUndoCommand>

#include "compose/composition_model.h"

namespace vesk::compose {

// A background picture loaded, by the background button or the snapshot, in place of the one
// before (none at first).
class SetBackground : public QUndoCommand {
 public:
  SetBackground(CompositionModel& model, CompositionBackground background);
  void redo() override;
  void undo() override;

 private:
  CompositionModel& model_;
  CompositionBackground before_;
  CompositionBackground after_;
};

}  // namespace vesk::compose
