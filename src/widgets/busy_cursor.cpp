/*
 * Pushes a wait cursor on Qt's override stack and pops it on destruction.
 */
#include "widgets/busy_cursor.h"

#include <QApplication>
#include <QCursor>

namespace vesk {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace vesk
