#pragma once

// The nine settings slots remembered from one run to the next, and their file.

#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

enum SettingsSlot : int {
  kGameFolder = 0,
  kMissionFolder,
  kExportFolder,
  kSnapshotFolder,
  kObjectFolder,
  kBackgroundFolder,
  kProjectFolder,
  kCreationPictureFolder,
};
inline constexpr int kFolderSlotCount = 8;
inline constexpr int kSettingsLineCount = 9;
inline constexpr const char* kSettingsFileName = "veskvol.ini";

// Slots 0 to 7: folders, kept as the bytes the file held (paths as the platform gives them, UTF-8),
// so that a slot nobody touched is written back unchanged.
struct Settings {
  std::array<std::string, kFolderSlotCount> folders;

  QString Folder(int slot) const { return QString::fromUtf8(folders[slot]); }
  void SetFolder(int slot, const QString& folder) { folders[slot] = folder.toUtf8().toStdString(); }
};

// Lines of a settings file: a line ends at CR, LF or CR LF; a last line without an end counts, an
// end at the very end adds no empty line.
std::vector<std::string> SplitSettingsLines(std::string_view content);

// Takes the file's content into the slots. With exactly nine lines, slots 0 to 7 take lines 0 to 7
// as they stand and the result is line 8 as an integer (the language index); with any other count
// nothing changes and the result is 0. Throws the conversion error when line 8 is no integer, after
// the folders have been taken.
int ApplySettingsFile(std::string_view content, Settings& settings);

// The file's content: slots 0 to 7, then the language index (0 when none is selected), CR LF after
// every line.
std::string FormatSettings(const Settings& settings, int language_index);

// The folder that holds the settings file: the program's folder when it can be written to and is
// not a system folder (below /usr/), otherwise the per-user configuration folder (an installed
// program). Ends with a separator.
QString SettingsFolderFor(const QString& program_folder);

}  // namespace vesk
