#pragma once

// What the object creation window knows besides its controls: the figures in creation order and
// the state of the user's work with them. Figures are only appended; nothing is removed.

#include <QPoint>
#include <QString>
#include <vector>

#include "create/figure.h"

namespace vesk {

struct CreationState {
  std::vector<Figure> figures;  // index = row of the figure list
  int current_figure = -1;
  int current_image = -1;       // attached item of the current figure, or -1
  QString last_control_name;    // the item the arrow buttons move
  QString dragged_handle_name;  // the handle under the held mouse button
  bool dragging = false;        // the pressed picture, area or sketch follows the pointer
  QPoint down;                  // pointer inside the pressed item at mouse-down
  bool sketch_loaded = false;
  bool details_created = false;   // the background-details figure exists
  QString reference_handle_name;  // base handle of the first ordinary or explosion figure

  Figure* Current() {
    return current_figure >= 0 && current_figure < static_cast<int>(figures.size())
               ? &figures[current_figure]
               : nullptr;
  }
  // The current figure when it has handles (not the background details), else nothing.
  Figure* CurrentPoly() {
    Figure* figure = Current();
    return figure && figure->IsPoly() ? figure : nullptr;
  }
};

}  // namespace vesk
