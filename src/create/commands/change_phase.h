#pragma once

#include "create/commands/creation_command.h"

namespace vesk {

// An explosion area's phase, and with it its listed name.
class ChangePhase : public CreationCommand {
 public:
  ChangePhase(CreationModel& model, int f, int k, int from, int to)
      : CreationCommand(model), figure_(f), item_(k), from_(from), to_(to) {}

 protected:
  void Apply() override { model_.SetPhase(figure_, item_, to_); }
  void Revert() override { model_.SetPhase(figure_, item_, from_); }

 private:
  int figure_;
  int item_;
  int from_;
  int to_;
};

}  // namespace vesk
