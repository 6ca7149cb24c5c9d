#pragma once

#include "create/commands/figure_edit.h"

namespace vesk {

// A figure's height; edits that follow each other make one step.
class ChangeHeight : public FigureEdit {
 public:
  ChangeHeight(CreationModel& model, int f, Figure before, Figure after)
      : FigureEdit(model, f, std::move(before), std::move(after), kHeightMerge, false) {}
};

}  // namespace vesk
