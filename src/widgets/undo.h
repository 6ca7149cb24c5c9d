#pragma once

// The "Edit" menu that offers undo and redo of a document's QUndoStack (the documents' commands
// live beside their documents).

class QMenuBar;
class QUndoStack;
class QWidget;

namespace vesk {

// A menu bar with the "Edit" menu ("EditMenu") holding "UndoAction" (Ctrl+Z) and "RedoAction"
// (Ctrl+Shift+Z) for the stack, enabled as the stack allows. The language switch names them.
QMenuBar* MakeEditMenuBar(QWidget* window, QUndoStack* stack);

}  // namespace vesk
