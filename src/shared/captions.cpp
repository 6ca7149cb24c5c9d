/*
 * Puts caption table rows onto a form's controls. Both entry points walk the rows of one form and
 * pass each to SetText, which finds the control by object name and picks the setter by its Qt
 * class; they differ in which text is used and whether undesigned rows are skipped.
 */
#include "shared/captions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>

namespace vesk {
namespace {

void SetText(QWidget* form, const CaptionRow& row, const QString& text) {
  // findChild searches descendants but not the form itself, so the form's own name is compared
  // first.
  QObject* target = form->objectName() == QLatin1String(row.control)
                        ? form
                        : form->findChild<QObject*>(QString::fromLatin1(row.control));
  if (!target) return;
  // This index value marks a row for the accessible name, so it is handled before index is used as
  // a position.
  if (row.index == kAccessibleName) {
    if (auto* widget = qobject_cast<QWidget*>(target)) widget->setAccessibleName(text);
    return;
  }
  if (auto* tabs = qobject_cast<QTabBar*>(target)) {
    // A row for a tab that does not exist is passed over.
    if (row.index >= 0 && row.index < tabs->count()) tabs->setTabText(row.index, text);
  } else if (auto* view = qobject_cast<QAbstractItemView*>(target)) {
    if (view->model()) view->model()->setHeaderData(row.index, Qt::Horizontal, text);
  } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
    if (row.index >= 0 && row.index < combo->count()) combo->setItemText(row.index, text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(target)) {
    label->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(target)) {
    box->setTitle(text);
  } else if (auto* menu = qobject_cast<QMenu*>(target)) {
    menu->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(target)) {
    action->setText(text);
  }
}

}  // namespace

void ApplyCaptions(QWidget* form, const char* form_name, Language language) {
  for (const CaptionRow& row : CaptionRowsOf(form_name)) SetText(form, row, row.Text(language));
}

void ApplyDesignedCaptions(QWidget* form, const char* form_name) {
  for (const CaptionRow& row : CaptionRowsOf(form_name)) {
    if (row.designed) SetText(form, row, row.Designed());
  }
}

}  // namespace vesk
