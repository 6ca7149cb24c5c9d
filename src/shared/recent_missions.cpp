#include "shared/recent_missions.h"

#include <algorithm>

#include "platform/text_lines.h"

namespace vesk {

void AddRecentMission(std::vector<RecentMission>& list, const RecentMission& opened) {
  RemoveRecentMissions(list, {opened.mission});
  list.insert(list.begin(), opened);
  if (list.size() > kRecentMissionCount) list.resize(kRecentMissionCount);
}

void RemoveRecentMissions(std::vector<RecentMission>& list, const std::vector<QString>& missions) {
  std::erase_if(list, [&](const RecentMission& entry) {
    return std::find(missions.begin(), missions.end(), entry.mission) != missions.end();
  });
}

std::vector<RecentMission> ParseRecentMissions(std::string_view content) {
  const std::vector<std::string> lines = SplitFileLines(content);
  std::vector<RecentMission> list;
  for (size_t i = 0; i + 1 < lines.size() && list.size() < kRecentMissionCount; i += 2) {
    RecentMission entry{QString::fromStdString(lines[i]), QString::fromStdString(lines[i + 1])};
    if (entry.mission.isEmpty()) continue;
    // A file written by hand may name a mission twice: the first, newest, entry counts.
    if (std::none_of(list.begin(), list.end(),
                     [&](const RecentMission& kept) { return kept.mission == entry.mission; })) {
      list.push_back(std::move(entry));
    }
  }
  return list;
}

std::string FormatRecentMissions(const std::vector<RecentMission>& list) {
  std::string out;
  for (const RecentMission& entry : list) {
    // A path cannot hold a line end here; such an entry would break the file's pairs.
    if (entry.mission.contains('\n') || entry.mission.contains('\r') ||
        entry.game_folder.contains('\n') || entry.game_folder.contains('\r')) {
      continue;
    }
    out += entry.mission.toStdString() + "\r\n" + entry.game_folder.toStdString() + "\r\n";
  }
  return out;
}

}  // namespace vesk
