/*
 * Builds a menu bar with its Edit menu and ties Undo and Redo to the stack both ways: triggering
 * an item runs the stack, and the stack's signals enable or disable the item.
 */
#include "widgets/undo.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "widgets/menu_items.h"

namespace vesk {

QMenuBar* MakeEditMenuBar(QWidget* window, QUndoStack* stack) {
  auto* bar = new QMenuBar(window);
  bar->setObjectName(QStringLiteral("MenuBar"));
  QMenu* edit = AddMenu(bar, "EditMenu");
  QAction* undo = AddMenuItem(window, edit, "UndoAction", QKeySequence::Undo);
  // Ctrl+Y as well, which users of other systems' editors press.
  QAction* redo = AddMenuItem(
      window, edit, "RedoAction", QKeySequence::Redo,
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // The signals connected below report only changes, so the starting state has to be set by hand.
  undo->setEnabled(stack->canUndo());
  redo->setEnabled(stack->canRedo());
  QObject::connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
  QObject::connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
  QObject::connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
  QObject::connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
  return bar;
}

}  // namespace vesk
