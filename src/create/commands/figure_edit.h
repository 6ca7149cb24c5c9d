#pragma once

#include "create/commands/creation_command.h"

namespace vesk {

// Merge kinds: edits of one field that follow each other on one figure make one step.
enum CreationMergeKind {
  kElevationMerge = 1,
  kHeightMerge,
  kRadiusMerge,
  kPointCountMerge,
};

// A step that puts a figure's record and handles from one state to another.
class FigureEdit : public CreationCommand {
 public:
  int id() const override { return merge_kind_; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = dynamic_cast<const FigureEdit*>(other);
    if (!next || next->figure_ != figure_) return false;
    after_ = next->after_;
    MergeShown(*next);
    return true;
  }
  int FigureIndex() const { return figure_; }

 protected:
  FigureEdit(CreationModel& model, int f, Figure before, Figure after, int merge_kind = -1,
             bool already_done = false)
      : CreationCommand(model, already_done),
        figure_(f),
        merge_kind_(merge_kind),
        before_(std::move(before)),
        after_(std::move(after)) {}
  void Apply() override { model_.SetFigure(figure_, after_); }
  void Revert() override { model_.SetFigure(figure_, before_); }

 private:
  int figure_;
  int merge_kind_;
  Figure before_;
  Figure after_;
};

}  // namespace vesk
