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
class DoneCommand : public QUndoCommand {
 public:
  DoneCommand(std::function<void()> undo, std::function<void()> redo)
      : undo_(std::move(undo)), redo_(std::move(redo)) {}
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
  bool done_ = true;
};

// A menu bar with the "Edit" menu ("EditMenu") holding "UndoAction" (Ctrl+Z) and "RedoAction"
// (Ctrl+Shift+Z) for the stack, enabled as the stack allows. The language switch names them.
QMenuBar* MakeEditMenuBar(QWidget* window, QUndoStack* stack);

}  // namespace vesk
