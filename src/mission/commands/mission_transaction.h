#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include <vector>

class QUndoStack;

namespace vesk {

// One user action as one step of undo, however many commands it takes. Each command is done as it
// is added; the step goes on the stack when the transaction ends, also when the action stopped
// midway with an error: what was done before stays done and is undone as one step. A command that
// fails is not part of the step (a command leaves nothing half done). Nothing done, nothing is
// pushed.
class MissionTransaction {
 public:
  MissionTransaction(QUndoStack& stack, QString text);
  ~MissionTransaction();
  MissionTransaction(const MissionTransaction&) = delete;
  MissionTransaction& operator=(const MissionTransaction&) = delete;

  void Do(std::unique_ptr<QUndoCommand> command);
  // Pushes the step now (the destructor then has nothing left to push).
  void Commit();

 private:
  class Step;
  QUndoStack& stack_;
  std::unique_ptr<Step> step_;
};

}  // namespace vesk
