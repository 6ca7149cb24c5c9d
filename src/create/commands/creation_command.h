#pragma once

// What the creation window's steps of undo share: the model they change, the window's side of a
// step (what it showed with the step, which the model does not hold), and the steps made after
// the model already followed the user (a drag). Figure edits share more: figure_edit.h.

#include <QUndoCommand>
#include <memory>

#include "create/creation_model.h"

namespace vesk {

// What the window showed before and after a step, put back when the step is undone or redone.
// The window shows it itself when the user acts: the push's redo shows nothing.
class ShownSteps {
 public:
  virtual ~ShownSteps() = default;
  virtual void ShowBefore() = 0;
  virtual void ShowAfter() = 0;
  // The next step, of the same kind, merged into this one: its after is this one's after now.
  virtual void Merge(const ShownSteps& next) { (void)next; }
};

class CreationCommand : public QUndoCommand {
 public:
  void SetShown(std::unique_ptr<ShownSteps> shown) { shown_ = std::move(shown); }
  ShownSteps* Shown() const { return shown_.get(); }

  void undo() override {
    Revert();
    if (shown_) shown_->ShowBefore();
  }
  void redo() override {
    const bool pushed = pushed_;
    pushed_ = false;
    if (!pushed || !already_done_) Apply();
    if (!pushed && shown_) shown_->ShowAfter();
  }

 protected:
  // `already_done`: the model was changed as the user acted (a drag follows the pointer); the step
  // is made at its end and the push's redo changes nothing.
  explicit CreationCommand(CreationModel& model, bool already_done = false)
      : model_(model), already_done_(already_done) {}
  virtual void Apply() = 0;
  virtual void Revert() = 0;
  // Takes in the window's side of a step merged into this one.
  void MergeShown(const CreationCommand& next) {
    if (shown_ && next.shown_) shown_->Merge(*next.shown_);
  }

  CreationModel& model_;

 private:
  std::unique_ptr<ShownSteps> shown_;
  bool already_done_;
  bool pushed_ = true;
};

}  // namespace vesk
