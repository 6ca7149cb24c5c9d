/*
 * Runs commands one by one and gathers them in a Step, which reaches the undo stack as a single
 * entry on Commit or destruction.
 */
#include "mission/commands/mission_transaction.h"

#include <QUndoStack>

namespace vesk {

// The commands of one transaction, already done when the step is pushed.
class MissionTransaction::Step : public QUndoCommand {
 public:
  explicit Step(const QString& text) : QUndoCommand(text) {}
  void Add(std::unique_ptr<QUndoCommand> command) { commands_.push_back(std::move(command)); }
  bool Empty() const { return commands_.empty(); }
  void undo() override {
    // Backwards, because a later command was made against the state the earlier ones left.
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) (*it)->undo();
  }
  void redo() override {
    // QUndoStack::push calls redo at once; that first call is swallowed, as the commands have
    // already run.
    if (done_) {
      done_ = false;
      return;
    }
    for (const auto& command : commands_) command->redo();
  }

 private:
  std::vector<std::unique_ptr<QUndoCommand>> commands_;
  bool done_ = true;
};

MissionTransaction::MissionTransaction(QUndoStack& stack, QString text)
    : stack_(stack), step_(std::make_unique<Step>(text)) {}

MissionTransaction::~MissionTransaction() { Commit(); }

void MissionTransaction::Do(std::unique_ptr<QUndoCommand> command) {
  // Run before it is added, so a command that throws never joins the step.
  command->redo();
  step_->Add(std::move(command));
}

void MissionTransaction::Commit() {
  if (!step_ || step_->Empty()) return;
  // The stack takes ownership and step_ becomes null, so Do must not be called afterwards.
  stack_.push(step_.release());
}

}  // namespace vesk
