// Stand-in until the table's modified state and the Save / Discard / Cancel question are in: the
// main window reports no unsaved work, and every caller may go on.

#include "app/main_window.h"

namespace vesk {

bool MainWindow::HasUnsavedMissionEdits() const { return false; }

bool MainWindow::ConfirmUnsavedWork(bool /*include_composition*/) { return true; }

}  // namespace vesk
