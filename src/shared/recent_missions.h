#pragma once

// The missions opened last, each with the game folder it was opened with, for the File menu's
// "Open recent". They live in a file of their own beside the settings file, which keeps its nine
// lines.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

inline constexpr int kRecentMissionCount = 8;
inline constexpr const char* kRecentMissionsFileName = "veskvol-recent.txt";

struct RecentMission {
  QString mission;      // the mission file's path
  QString game_folder;  // the game folder it was opened with
  bool operator==(const RecentMission&) const = default;
};

// Puts `opened` first; an earlier entry of the same mission file goes, and the list keeps the
// kRecentMissionCount newest entries.
void AddRecentMission(std::vector<RecentMission>& list, const RecentMission& opened);

// Takes the entries of these mission files off the list.
void RemoveRecentMissions(std::vector<RecentMission>& list, const std::vector<QString>& missions);

// The file: two lines per entry (the mission's path, then its game folder), UTF-8, CR LF after
// every line. Reading keeps at most kRecentMissionCount entries, passes over entries without a
// mission path and a last line without its partner, and never fails.
std::vector<RecentMission> ParseRecentMissions(std::string_view content);
std::string FormatRecentMissions(const std::vector<RecentMission>& list);

}  // namespace vesk
