#pragma once

#include "create/commands/figure_edit.h"

namespace vesk {

// A cylinder's radius; edits that follow each other make one step.
class ChangeRadius : public FigureEdit {
 public:
  ChangeRadius(CreationModel& model, int f, Figure before, Figure after)
      : FigureEdit(model, f, std::move(before), std::move(after), kRadiusMerge, false) {}
};

}  // namespace vesk
