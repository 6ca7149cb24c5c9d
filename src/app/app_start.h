#pragma once

#include <memory>

#include "app/main_form.h"
#include "compose/compose_form.h"
#include "create/create_form.h"

namespace vesk {

// The program's three windows, made in their order: the main window first, then the map
// compositing window, then the object creation window. Only the main window is shown.
struct Windows {
  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;
};

Windows CreateWindows(const AppEnvironment& environment);

// The environment of the running program: the Qt dialogs, the executable's folder, and the folder
// for the settings file (the executable's, or the per-user one when that cannot be written).
AppEnvironment ProgramEnvironment(Dialogs* dialogs);

}  // namespace vesk
