/*
 * Undo step that switches between two kept backgrounds; the old one is read at construction,
 * before the push applies the new one.
 */
#include "compose/commands/set_background.h"

namespace vesk::compose {

SetBackground::SetBackground(CompositionModel& model, CompositionBackground background)
    : QUndoCommand(QStringLiteral("Background")),
      model_(model),
      before_(model.Background()),
      after_(std::move(background)) {}

void SetBackground::redo() { model_.SetBackground(after_); }

void SetBackground::undo() { model_.SetBackground(before_); }

}  // namespace vesk::compose
