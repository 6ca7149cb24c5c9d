/*
 * Undo step that inserts an object at a fixed index and takes it out again, keeping object_ for a
 * later redo.
 */
#include "compose/commands/add_object.h"

namespace vesk::compose {

AddObject::AddObject(CompositionModel& model, int index, ComposedObject object)
    : QUndoCommand(QStringLiteral("Add object")),
      model_(model),
      index_(index),
      object_(std::move(object)) {}

void AddObject::redo() { model_.InsertObject(index_, object_); }

void AddObject::undo() { model_.TakeObject(index_); }

}  // namespace vesk::compose
