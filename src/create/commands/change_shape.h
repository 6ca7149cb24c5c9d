#pragma once

#include "create/commands/figure_edit.h"

namespace vesk {

// A figure made a prism or a cylinder.
class ChangeShape : public FigureEdit {
 public:
  ChangeShape(CreationModel& model, int f, Figure before, Figure after)
      : FigureEdit(model, f, std::move(before), std::move(after), -1, false) {}
};

}  // namespace vesk
