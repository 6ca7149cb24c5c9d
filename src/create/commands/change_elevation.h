#pragma once

#include "create/commands/figure_edit.h"

namespace vesk {

// A figure's elevation (Z); edits that follow each other make one step.
class ChangeElevation : public FigureEdit {
 public:
  ChangeElevation(CreationModel& model, int f, Figure before, Figure after)
      : FigureEdit(model, f, std::move(before), std::move(after), kElevationMerge, false) {}
};

}  // namespace vesk
