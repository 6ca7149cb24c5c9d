#pragma once

// Undo and redo: one command per user action, kept on a window's QUndoStack, and the "Edit" menu
// that offers them.

#include <QUndoCommand>
#include <functional>

class QMenuBar;
class QUndoStack;
class QWidget;

namespace vesk {

// A command whose action has already been done when it is pushed: the stack's first redo does
// nothing, later ones run `redo` again.
//
// A command with a merge kind (not -1) takes in the next command pushed of the same kind and key
// (say, the same field of the same figure): the two make one step, undone to before the first and
// redone to after the second.
class DoneCommand : public QUndoCommand {
 public:
  DoneCommand(std::function<void()> undo, std::function<void()> redo, int merge_kind = -1,
              int merge_key = 0)
      : undo_(std::move(undo)),
        redo_(std::move(redo)),
        merge_kind_(merge_kind),
        merge_key_(merge_key) {}
  int id() const override { return merge_kind_; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = dynamic_cast<const DoneCommand*>(other);
    if (!next || next->merge_key_ != merge_key_) return false;
    redo_ = next->redo_;
    return true;
  }
  void undo() override { undo_(); }
  void redo() override {
    if (done_) {
      done_ = false;
      return;
    }
    redo_();
  }

 private:
  std::function<void()> undo_;
  std::function<void()> redo_;
  int merge_kind_;
  int merge_key_;
  bool done_ = true;
};

// A menu bar with the "Edit" menu ("EditMenu") holding "UndoAction" (Ctrl+Z) and "RedoAction"
// (Ctrl+Shift+Z) for the stack, enabled as the stack allows. The language switch names them.
QMenuBar* MakeEditMenuBar(QWidget* window, QUndoStack* stack);

}  // namespace vesk
