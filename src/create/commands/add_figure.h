#pragma once

#include "create/commands/creation_command.h"

namespace vesk {

// A new figure, appended with its handles; undone, it is taken away again (only the last figure
// ever is: steps undo in reverse order).
class AddFigure : public CreationCommand {
 public:
  AddFigure(CreationModel& model, Figure figure)
      : CreationCommand(model), figure_(std::move(figure)) {}

 protected:
  void Apply() override { model_.AppendFigure(figure_); }
  void Revert() override { model_.RemoveLastFigure(); }

 private:
  Figure figure_;
};

}  // namespace vesk
