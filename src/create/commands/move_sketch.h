#pragma once

#include "create/commands/creation_command.h"

namespace vesk {

// The sketch dragged or nudged: made when the move ends.
class MoveSketch : public CreationCommand {
 public:
  MoveSketch(CreationModel& model, QPoint from, QPoint to)
      : CreationCommand(model, true), from_(from), to_(to) {}

 protected:
  void Apply() override { model_.MoveSketch(to_); }
  void Revert() override { model_.MoveSketch(from_); }

 private:
  QPoint from_;
  QPoint to_;
};

}  // namespace vesk
