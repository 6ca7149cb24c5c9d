#pragma once

#include <QUndoCommand>

#include "compose/composition_model.h"

namespace vesk::compose {

// Delete object: object `index` taken out (the rows below move up), and put back by undo with its
// cells, picture, place and stacking.
class RemoveObject : public QUndoCommand {
 public:
  RemoveObject(CompositionModel& model, int index);
  void redo() override;
  void undo() override;

 private:
  CompositionModel& model_;
  int index_;
  ComposedObject object_;
};

}  // namespace vesk::compose
