#include "widgets/undo.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace vesk {

QMenuBar* MakeEditMenuBar(QWidget* window, QUndoStack* stack) {
  auto* bar = new QMenuBar(window);
  bar->setObjectName(QStringLiteral("MenuBar"));
  QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
  edit->setObjectName(QStringLiteral("EditMenu"));
  auto* undo = new QAction(QStringLiteral("Undo"), window);
  undo->setObjectName(QStringLiteral("UndoAction"));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  auto* redo = new QAction(QStringLiteral("Redo"), window);
  redo->setObjectName(QStringLiteral("RedoAction"));
  redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  for (QAction* action : {undo, redo}) {
    // The shortcuts work anywhere in the window, the menu bar or not.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    edit->addAction(action);
  }
  undo->setEnabled(stack->canUndo());
  redo->setEnabled(stack->canRedo());
  QObject::connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
  QObject::connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
  QObject::connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
  QObject::connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
  return bar;
}

}  // namespace vesk
