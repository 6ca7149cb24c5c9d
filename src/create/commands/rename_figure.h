#pragma once

#include "create/commands/figure_edit.h"

namespace vesk {

// A figure's new name.
class RenameFigure : public FigureEdit {
 public:
  RenameFigure(CreationModel& model, int f, Figure before, Figure after)
      : FigureEdit(model, f, std::move(before), std::move(after), -1, false) {}
};

}  // namespace vesk
