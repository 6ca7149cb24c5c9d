#pragma once

// How the user last left the views and windows, kept per user in the system's configuration
// folder (not in the settings file beside the program, whose nine slots keep their layout), in
// the file kPreferencesFileName. Its name differs from the settings file's in more than the case
// of its letters, since both may stand in one folder.

#include <QByteArray>
#include <QString>

namespace vesk {

inline constexpr const char* kPreferencesFileName = "veskvol-preferences.ini";
// What earlier versions called the file; read once, then moved to the new name.
inline constexpr const char* kOldPreferencesFileName = "VeskVOL.ini";

// The preferences file's path: `folder` (by default the per-user configuration folder) and
// kPreferencesFileName. Moves an old file of `folder` to the new name first, once, when the new
// one does not exist yet.
QString PreferencesPath(const QString& folder = {});

// Whether the mission's outlines are shown over the maps; false until the user first shows them.
bool GeometryShownPreference();
void SetGeometryShownPreference(bool shown);

// A window's place and size (QWidget::saveGeometry) or a splitter's or window's state
// (saveState), by the object names of the window and the part: empty when none is kept.
inline constexpr const char* kPlacePart = "geometry";
QByteArray WindowStatePreference(const QString& window, const QString& part);
void SetWindowStatePreference(const QString& window, const QString& part, const QByteArray& state);

}  // namespace vesk
