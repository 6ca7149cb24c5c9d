#pragma once

#include <QUndoCommand>

#include "compose/composition_model.h"

namespace vesk::compose {

// A drag of object `index`: from one place (picture and cells as they were, which may be the "0"
// of an object never dragged) to another. A drag moves the object as the pointer goes and pushes
// this once at its end, so a whole drag is one step; its first redo finds the object already there.
class MoveObject : public QUndoCommand {
 public:
  MoveObject(CompositionModel& model, int index, ObjectPlace from, ObjectPlace to);
  void redo() override;
  void undo() override;

 private:
  CompositionModel& model_;
  int index_;
  ObjectPlace from_;
  ObjectPlace to_;
};

}  // namespace vesk::compose
