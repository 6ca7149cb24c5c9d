#pragma once

// What the object creation window knows of the user's work besides the object itself (which its
// CreationModel holds): the choices and the state of a drag.

#include <QPoint>
#include <QString>

namespace vesk {

struct CreationState {
  int current_figure = -1;
  int current_image = -1;       // attached item of the current figure, or -1
  QString last_control_name;    // the item the arrow buttons move
  QString dragged_handle_name;  // the handle under the held mouse button
  bool dragging = false;        // the pressed picture, area or sketch follows the pointer
  QPoint down;                  // pointer inside the pressed item at mouse-down
};

}  // namespace vesk
