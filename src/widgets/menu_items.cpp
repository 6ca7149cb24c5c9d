/*
 * Builds a window's menu bar from named actions and derives from its menus the text that lists
 * their keys. MakeWindowMenuBar puts the parts together in the order Edit, View, Help, which is
 * also their order on the bar because each menu is appended. The window owns the actions, the bar
 * its menus. The Help handlers read the bar and ask for their texts only when triggered, so they
 * show what the menus hold at that moment.
 */
#include "widgets/menu_items.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QWidget>
#include <set>

#include "veskvol_build.h"
#include "widgets/dialogs.h"
#include "widgets/undo.h"
#include "widgets/view_zoom.h"

namespace vesk {

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, QList<QKeySequence> more) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  for (const QKeySequence& extra : more) {
    // Testing against the growing list also drops a key repeated within `more`, while the
    // platform's own bindings stay first.
    if (!keys.contains(extra)) keys.push_back(extra);
  }
  return keys;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, QMenu* before) {
  auto* menu = new QMenu(bar);
  menu->setObjectName(QString::fromLatin1(name));
  if (before) {
    bar->insertMenu(before->menuAction(), menu);
  } else {
    bar->addMenu(menu);
  }
  return menu;
}

QAction* AddMenuItem(QWidget* window, QMenu* menu, const char* name, QList<QKeySequence> keys) {
  auto* action = new QAction(window);
  action->setObjectName(QString::fromLatin1(name));
  if (!keys.isEmpty()) {
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Shown beside the text also where the menu opens as a context menu.
    action->setShortcutVisibleInContextMenu(true);
    // A window-wide shortcut is matched through the widgets its action is added to; adding it to
    // the window itself keeps the keys working while the menu bar is hidden.
    window->addAction(action);
  }
  menu->addAction(action);
  return action;
}

QAction* AddMenuItem(QWidget* window, QMenu* menu, const char* name, QKeySequence::StandardKey key,
                     QList<QKeySequence> more) {
  return AddMenuItem(window, menu, name, StandardKeys(key, std::move(more)));
}

HelpItems AddHelpMenu(QWidget* window, QMenuBar* bar) {
  QMenu* help = AddMenu(bar, "HelpMenu");
  HelpItems items;
  items.shortcuts = AddMenuItem(window, help, "ShortcutsAction", QKeySequence::HelpContents);
  help->addSeparator();
  items.about = AddMenuItem(window, help, "AboutAction");
  items.about->setMenuRole(QAction::AboutRole);
  return items;
}

void AnswerHelp(const HelpItems& items, QWidget* window, QMenuBar* bar, Dialogs& dialogs,
                std::function<HelpTexts()> texts) {
  // With `window` as context the connection ends when the window is destroyed. `dialogs` is
  // captured by reference, so it must outlive that connection; the other captures are copies.
  QObject::connect(items.shortcuts, &QAction::triggered, window, [=, &dialogs] {
    dialogs.Message(window,
                    texts().shortcuts_title + QStringLiteral("\n\n") + KeyboardShortcutsText(bar));
  });
  QObject::connect(items.about, &QAction::triggered, window, [=, &dialogs] {
    dialogs.About(window, texts().about.arg(QStringLiteral(VESK_VERSION)));
  });
}

QMenuBar* MakeWindowMenuBar(QWidget* window, QUndoStack* stack, ViewZoom* zoom, Dialogs& dialogs,
                            std::function<HelpTexts()> texts) {
  QMenuBar* bar = MakeEditMenuBar(window, stack);
  ViewZoom::AddMenuItems(window, AddMenu(bar, "ViewMenu"), {zoom});
  AnswerHelp(AddHelpMenu(window, bar), window, bar, dialogs, std::move(texts));
  return bar;
}

QString KeyboardShortcutsText(const QMenuBar* bar) {
  QStringList lines;
  // A lambda cannot name itself, so it is handed to itself as `self` to walk submenus, whose items
  // are listed in place without the submenu's title.
  const auto add_menu = [&lines](const QMenu* menu, const auto& self) -> void {
    for (const QAction* action : menu->actions()) {
      if (action->menu()) {
        self(action->menu(), self);
        continue;
      }
      if (action->shortcuts().isEmpty()) continue;
      QStringList keys;
      for (const QKeySequence& key : action->shortcuts()) {
        keys << key.toString(QKeySequence::NativeText);
      }
      QString text = action->text();
      // Removes each ampersand not followed by another: "&File" becomes "File", and the escaped "A
      // && B" becomes "A & B".
      text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
      lines << text + QChar('\t') + keys.join(QStringLiteral(", "));
    }
  };
  for (const QAction* top : bar->actions()) {
    if (top->menu()) add_menu(top->menu(), add_menu);
  }
  return lines.join(QChar('\n'));
}

QStringList WithMnemonics(const QStringList& texts) {
  // Letters already marked are gathered from all texts before any is handed out, so "Reload"
  // beside a later "&Replace" becomes "R&eload". Where no letter is free the text stays unmarked.
  std::set<QChar> taken;
  for (const QString& text : texts) {
    const qsizetype at = text.indexOf(QChar('&'));
    if (at >= 0 && at + 1 < text.size()) taken.insert(text[at + 1].toLower());
  }
  QStringList marked;
  for (const QString& text : texts) {
    if (text.contains(QChar('&'))) {
      marked << text;
      continue;
    }
    QString with = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar letter = text[i].toLower();
      if (!letter.isLetterOrNumber() || taken.contains(letter)) continue;
      taken.insert(letter);
      with.insert(i, QChar('&'));
      break;
    }
    marked << with;
  }
  return marked;
}

QIcon ProgramIcon() {
  static const QIcon icon = [] {
    QIcon made;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
      made.addFile(QStringLiteral(":/icons/veskvol-%1.png").arg(size), QSize(size, size));
    }
    return made;
  }();
  return icon;
}

}  // namespace vesk
