#pragma once

#include "create/commands/figure_edit.h"

namespace vesk {

// A figure's number of corner points, with the handles made or removed; counts typed on the way
// ("1" before "12") make one step.
class ChangePointCount : public FigureEdit {
 public:
  ChangePointCount(CreationModel& model, int f, Figure before, Figure after)
      : FigureEdit(model, f, std::move(before), std::move(after), kPointCountMerge, false) {}
};

}  // namespace vesk
