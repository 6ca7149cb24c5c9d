/*
 * Reads and writes one yes/no preference through a QSettings object opened anew for each call, so
 * no value is cached here between calls.
 */
#include "shared/view_preferences.h"

#include <QSettings>

#include "shared/ui_texts.h"

namespace vesk {
namespace {

constexpr const char* kGeometryShownKey = "view/geometryShown";

QSettings UserSettings() {
  const QString name = QString::fromLatin1(kApplicationTitle);
  // QSettings cannot be copied; returning the temporary directly builds it in place for the
  // caller.
  return QSettings(QSettings::IniFormat, QSettings::UserScope, name, name);
}

}  // namespace

bool GeometryShownPreference() {
  return UserSettings().value(QString::fromLatin1(kGeometryShownKey), false).toBool();
}

void SetGeometryShownPreference(bool shown) {
  UserSettings().setValue(QString::fromLatin1(kGeometryShownKey), shown);
}

}  // namespace vesk
