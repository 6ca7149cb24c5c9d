/*
 * Holds the removed object between redo and undo; undo moves it away, so the two must alternate.
 */
#include "compose/commands/remove_object.h"

namespace vesk::compose {

RemoveObject::RemoveObject(CompositionModel& model, int index)
    : QUndoCommand(QStringLiteral("Delete object")), model_(model), index_(index) {}

void RemoveObject::redo() { object_ = model_.TakeObject(index_); }

void RemoveObject::undo() { model_.InsertObject(index_, std::move(object_)); }

}  // namespace vesk::compose
