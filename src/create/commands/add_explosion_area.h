#pragma once

#include "create/commands/creation_command.h"

namespace vesk {

// An explosion area attached to an explosion figure, as its last item.
class AddExplosionArea : public CreationCommand {
 public:
  AddExplosionArea(CreationModel& model, int f, AttachedItem area)
      : CreationCommand(model), figure_(f), area_(std::move(area)) {}

 protected:
  void Apply() override { model_.AttachItem(figure_, area_, QImage()); }
  void Revert() override { model_.DetachLastItem(figure_); }

 private:
  int figure_;
  AttachedItem area_;
};

}  // namespace vesk
