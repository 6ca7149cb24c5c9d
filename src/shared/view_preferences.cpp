#include "shared/view_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace vesk {
namespace {

constexpr const char* kGeometryShownKey = "view/geometryShown";

// Whether `folder` holds a preferences file of the old name, spelled exactly so, that is not the
// nine-line settings file (the same file where names do not tell the case of their letters): an
// INI file starts with a group.
bool HoldsOldPreferences(const QDir& folder) {
  const QString old_name = QString::fromLatin1(kOldPreferencesFileName);
  if (!folder.entryList(QDir::Files).contains(old_name)) return false;
  QFile file(folder.filePath(old_name));
  if (!file.open(QIODevice::ReadOnly)) return false;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    if (!line.isEmpty()) return line.startsWith('[');
  }
  return false;
}

void MoveOldPreferences(const QString& folder) {
  const QDir dir(folder);
  const QString path = dir.filePath(QString::fromLatin1(kPreferencesFileName));
  if (QFileInfo::exists(path) || !HoldsOldPreferences(dir)) return;
  const QString old_path = dir.filePath(QString::fromLatin1(kOldPreferencesFileName));
  if (QFile::rename(old_path, path)) return;
  // Not movable (a read-only file in a writable folder): its values are copied, it stays.
  const QSettings old_file(old_path, QSettings::IniFormat);
  QSettings new_file(path, QSettings::IniFormat);
  for (const QString& key : old_file.allKeys()) new_file.setValue(key, old_file.value(key));
}

QString UserConfigurationFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QSettings UserPreferences() { return QSettings(PreferencesPath(), QSettings::IniFormat); }

QString WindowKey(const QString& window, const QString& part) {
  return QStringLiteral("windows/%1/%2").arg(window, part);
}

}  // namespace

QString PreferencesPath(const QString& folder) {
  const QString where = folder.isEmpty() ? UserConfigurationFolder() : folder;
  // Once for each folder a run asks for (the user's: once a run).
  static QString moved_in;
  if (moved_in != where) {
    MoveOldPreferences(where);
    moved_in = where;
  }
  return QDir(where).filePath(QString::fromLatin1(kPreferencesFileName));
}

bool GeometryShownPreference() {
  return UserPreferences().value(QString::fromLatin1(kGeometryShownKey), false).toBool();
}

void SetGeometryShownPreference(bool shown) {
  UserPreferences().setValue(QString::fromLatin1(kGeometryShownKey), shown);
}

QByteArray WindowStatePreference(const QString& window, const QString& part) {
  return UserPreferences().value(WindowKey(window, part)).toByteArray();
}

void SetWindowStatePreference(const QString& window, const QString& part, const QByteArray& state) {
  UserPreferences().setValue(WindowKey(window, part), state);
}

}  // namespace vesk
