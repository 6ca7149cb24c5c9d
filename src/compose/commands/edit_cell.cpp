/*
 * Undo step that switches one cell between its old and new text.
 */
#include "compose/commands/edit_cell.h"

namespace vesk::compose {

EditCell::EditCell(CompositionModel& model, int index, ObjectField field, QString text)
    : QUndoCommand(QStringLiteral("Edit cell")),
      model_(model),
      index_(index),
      field_(field),
      after_(std::move(text)) {
  // Read before the push runs the first redo, while the cell still holds its old text.
  CompositionRow cells = model.Object(index).cells;
  before_ = CellOf(cells, field);
}

void EditCell::redo() { model_.SetCell(index_, field_, after_); }

void EditCell::undo() { model_.SetCell(index_, field_, before_); }

}  // namespace vesk::compose
