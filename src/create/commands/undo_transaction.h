#pragma once

#include <QString>
#include <QUndoStack>

namespace vesk {

// Groups the commands pushed while it lives into one step of undo. The step ends when it goes,
// also when an error leaves the action midway: what was done before the error stays, as one step.
class UndoTransaction {
 public:
  UndoTransaction(QUndoStack* stack, const QString& text) : stack_(stack) {
    stack_->beginMacro(text);
  }
  ~UndoTransaction() { stack_->endMacro(); }
  UndoTransaction(const UndoTransaction&) = delete;
  UndoTransaction& operator=(const UndoTransaction&) = delete;

 private:
  QUndoStack* stack_;
};

}  // namespace vesk
