#pragma once

// The "Edit" menu that offers undo and redo of a document's QUndoStack (the documents' commands
// live beside their documents).

class QMenuBar;
class QUndoStack;
class QWidget;

namespace vesk {

// A menu bar with the "Edit" menu ("EditMenu") holding "UndoAction" (the standard Undo key,
// Ctrl+Z) and "RedoAction" (the standard Redo key, Ctrl+Shift+Z and Ctrl+Y) for the stack, enabled
// as the stack allows. The language switch names them. Further items of the Edit menu go in
// through AddMenuItem (widgets/menu_items.h).
QMenuBar* MakeEditMenuBar(QWidget* window, QUndoStack* stack);

}  // namespace vesk
