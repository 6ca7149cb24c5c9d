#pragma once

#include "create/commands/figure_edit.h"

namespace vesk {

// A handle dragged or nudged, with the offsets read back on the way: made when the move ends.
class MovePoint : public FigureEdit {
 public:
  MovePoint(CreationModel& model, int f, Figure before, Figure after)
      : FigureEdit(model, f, std::move(before), std::move(after), -1, true) {}
};

}  // namespace vesk
