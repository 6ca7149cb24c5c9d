// The per-user preferences file: its name, and the file of the old name moved to it once.

#include "shared/view_preferences.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "test_support.h"

namespace vesk::test {
namespace {

TEST(ViewPreferencesTest, AnOldPreferencesFileIsMovedOnceButNeverTheSettingsFileOrANewerFile) {
  const std::string old_preferences = "[view]\r\ngeometryShown=true\r\n";
  const std::string settings = "/games/vesk\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n";
  const struct {
    const char* name;
    std::string old_file;  // VeskVOL.ini, when there is one
    std::string new_file;  // veskvol-preferences.ini, when there is one
    std::string new_after;
    bool old_kept;
  } cases[] = {
      {"an old file: moved", old_preferences, "", old_preferences, false},
      {"a newer file: the old one is left", old_preferences, "[view]\r\n", "[view]\r\n", true},
      {"no file: none made", "", "", "", false},
      // Where names do not tell the case of their letters, VeskVOL.ini is veskvol.ini.
      {"the nine settings lines: left", settings, "", "", true},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (!c.old_file.empty()) folder.Write("VeskVOL.ini", c.old_file);
    if (!c.new_file.empty()) folder.Write("veskvol-preferences.ini", c.new_file);
    const QString path = PreferencesPath(folder.Path());
    EXPECT_EQ(path, folder.File("veskvol-preferences.ini")) << c.name;
    EXPECT_EQ(ReadAllBytes(path), c.new_after) << c.name;
    EXPECT_EQ(QFileInfo::exists(folder.File("VeskVOL.ini")), c.old_kept) << c.name;
  }
}

}  // namespace
}  // namespace vesk::test
