#include "shared/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/integer_text.h"
#include "platform/text_lines.h"

namespace vesk {

std::vector<std::string> SplitSettingsLines(std::string_view content) {
  return SplitFileLines(content);
}

int ApplySettingsFile(std::string_view content, Settings& settings) {
  std::vector<std::string> lines = SplitSettingsLines(content);
  if (lines.size() != kSettingsLineCount) return 0;
  for (int i = 0; i < kFolderSlotCount; ++i) settings.folders[i] = std::move(lines[i]);
  return StrToInt(lines[kSettingsLineCount - 1]);
}

std::string FormatSettings(const Settings& settings, int language_index) {
  std::string out;
  for (const std::string& slot : settings.folders) {
    out += slot;
    out += "\r\n";
  }
  out += std::to_string(language_index < 0 ? 0 : language_index);
  out += "\r\n";
  return out;
}

QString SettingsFolderFor(const QString& program_folder) {
  // Probe with a real file: directory permission bits do not tell the whole story (read-only
  // mounts, access lists).
  // An installed program shares its folder with the whole system: its settings are the user's.
  const QString absolute = QDir(program_folder).absolutePath() + '/';
  const bool system_folder = absolute.startsWith(QLatin1String("/usr/"));
  if (!program_folder.isEmpty() && !system_folder) {
    QTemporaryFile probe(QDir(program_folder).filePath(QStringLiteral("veskvol-probe-XXXXXX")));
    if (probe.open()) return QDir(program_folder).absolutePath() + '/';
  }
  QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(config);
  return QDir(config).absolutePath() + '/';
}

}  // namespace vesk
