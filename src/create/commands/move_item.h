#pragma once

#include "create/commands/creation_command.h"

namespace vesk {

// A picture or explosion area dragged or nudged: made when the move ends.
class MoveItem : public CreationCommand {
 public:
  MoveItem(CreationModel& model, int f, int k, QPoint from, QPoint to)
      : CreationCommand(model, true), figure_(f), item_(k), from_(from), to_(to) {}

 protected:
  void Apply() override { model_.MoveItem(figure_, item_, to_); }
  void Revert() override { model_.MoveItem(figure_, item_, from_); }

 private:
  int figure_;
  int item_;
  QPoint from_;
  QPoint to_;
};

}  // namespace vesk
