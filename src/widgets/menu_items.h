#pragma once

// Menus as users of desktop programs expect them. Every menu and item is named for the caption
// tables, whose texts carry the mnemonic ("&File": Alt+F opens the menu); every item's keys work
// anywhere in its window and stand beside its text in the menu; where the platform has a standard
// key for an action (QKeySequence::StandardKey) the item takes it.

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QUndoStack;
class QWidget;

namespace vesk {

// The platform's bindings of `key`, then those of `more` it lacks (Ctrl+Y beside Redo).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, QList<QKeySequence> more = {});

// A menu named `name` at the end of `bar` (before `before` when given); its title comes from the
// caption table.
QMenu* AddMenu(QMenuBar* bar, const char* name, QMenu* before = nullptr);

// An item named `name` at the end of `menu`, its keys working anywhere in `window` (the menu bar
// shown or not) and shown in the menu. Items with no keys just show their text.
QAction* AddMenuItem(QWidget* window, QMenu* menu, const char* name, QList<QKeySequence> keys = {});
QAction* AddMenuItem(QWidget* window, QMenu* menu, const char* name, QKeySequence::StandardKey key,
                     QList<QKeySequence> more = {});

// The Help menu of a window: "ShortcutsAction" (the keyboard shortcuts, F1) and "AboutAction".
struct HelpItems {
  QAction* shortcuts = nullptr;
  QAction* about = nullptr;
};
HelpItems AddHelpMenu(QWidget* window, QMenuBar* bar);

// What the Help items show, in the language the window speaks: the line over the keyboard
// shortcuts, and the About text (%1: the program's version).
struct HelpTexts {
  QString shortcuts_title;
  QString about;
};
class Dialogs;
// Makes the Help items answer: the keyboard shortcuts of the window's menus in a message box, the
// About box with the version and the licence.
void AnswerHelp(const HelpItems& items, QWidget* window, QMenuBar* bar, Dialogs& dialogs,
                std::function<HelpTexts()> texts);

// The menu bar of a window with one zoomed view: Edit (undo and redo of `stack`), View (the zoom
// items of `zoom`) and Help.
class ViewZoom;
QMenuBar* MakeWindowMenuBar(QWidget* window, QUndoStack* stack, ViewZoom* zoom, Dialogs& dialogs,
                            std::function<HelpTexts()> texts);

// The keys of every item of the window's menus, one line each: the item's text without its
// mnemonic, a tab, its keys.
QString KeyboardShortcutsText(const QMenuBar* bar);

// The texts of a question's buttons, each given a mnemonic where it has none: the first letter
// not taken by an earlier button ("Overwrite", "Reload" -> "&Overwrite", "&Reload").
QStringList WithMnemonics(const QStringList& texts);

// The program's icon in every size it is drawn in.
QIcon ProgramIcon();

}  // namespace vesk
