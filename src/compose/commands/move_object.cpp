/*
 * Undo step that sets one end of a drag; both ends are whole places, not offsets, so repeating a
 * redo changes nothing.
 */
#include "compose/commands/move_object.h"

namespace vesk::compose {

MoveObject::MoveObject(CompositionModel& model, int index, ObjectPlace from, ObjectPlace to)
    : QUndoCommand(QStringLiteral("Move object")),
      model_(model),
      index_(index),
      from_(std::move(from)),
      to_(std::move(to)) {}

void MoveObject::redo() { model_.SetPlace(index_, to_); }

void MoveObject::undo() { model_.SetPlace(index_, from_); }

}  // namespace vesk::compose
