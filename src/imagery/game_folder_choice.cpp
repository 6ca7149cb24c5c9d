/*
 * Settles where a mission's pictures come from: a given path only has to be a folder, while
 * candidates are searched for each picture name.
 */
#include "imagery/game_folder_choice.h"

#include <algorithm>

#include "platform/file_lookup.h"
#include "platform/native_files.h"

namespace vesk {

bool FolderHoldsPictures(const QString& folder, const std::vector<std::string>& names) {
  if (!IsFolderPath(folder)) return false;
  FolderListings listings;
  return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
    return FindInFolder(folder, name, listings).has_value();
  });
}

std::optional<QString> ChooseGameFolder(const QString& given, const QStringList& candidates,
                                        const std::vector<std::string>& picture_names) {
  // A non-empty `given` settles the result alone: when it is no folder, the answer is nothing and
  // no candidate is tried.
  if (!given.isEmpty()) {
    if (IsFolderPath(given)) return given;
    return std::nullopt;
  }
  for (const QString& candidate : candidates) {
    if (FolderHoldsPictures(candidate, picture_names)) return candidate;
  }
  return std::nullopt;
}

}  // namespace vesk
