#pragma once

// Which game folder a mission opened without the folder browser (from the command line, a drop or
// the recent list) takes its pictures from.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

// Whether `folder` exists and holds every one of the picture files `names` (as a mission writes
// them, found without regard to letter case). A mission that names no picture is held by any
// existing folder.
bool FolderHoldsPictures(const QString& folder, const std::vector<std::string>& names);

// `given` when it is an existing folder; otherwise the first of `candidates` that holds the
// mission's pictures; nothing when none does, and the user is to be asked.
std::optional<QString> ChooseGameFolder(const QString& given, const QStringList& candidates,
                                        const std::vector<std::string>& picture_names);

}  // namespace vesk
