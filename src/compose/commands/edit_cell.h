#pragma once

#include <QUndoCommand>

#include "compose/composition_model.h"

namespace vesk::compose {

// A grid cell of object `index` given a new text. The picture stays where it is: the cells are
// what the project file and the code generation read.
class EditCell : public QUndoCommand {
 public:
  EditCell(CompositionModel& model, int index, ObjectField field, QString text);
  void redo() override;
  void undo() override;

 private:
  CompositionModel& model_;
  int index_;
  ObjectField field_;
  QString before_;
  QString after_;
};

}  // namespace vesk::compose
