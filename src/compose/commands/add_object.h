#pragma once

#include <QUndoCommand>

#include "compose/composition_model.h"

namespace vesk::compose {

// Add object: a package placed as object `index` (the rows from there move down).
class AddObject : public QUndoCommand {
 public:
  AddObject(CompositionModel& model, int index, ComposedObject object);
  void redo() override;
  void undo() override;

 private:
  CompositionModel& model_;
  int index_;
  ComposedObject object_;
};

}  // namespace vesk::compose
