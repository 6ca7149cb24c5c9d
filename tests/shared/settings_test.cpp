/*
 * Checks how settings text is split into lines, taken into a Settings and written back. The
 * accepted text has nine lines with the number last, and that number is what ApplySettingsFile
 * returns.
 */
#include "shared/settings.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace vesk {
namespace {

TEST(SettingsTest, LinesEndAtCrLfOrCrLf) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  // A line end that closes the text opens no further line: two CR LF give two empty lines, not
  // three. Spaces stay.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {" a \r\n", {" a "}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSettingsLines(c.content), c.lines) << c.content;
}

TEST(SettingsTest, OnlyNineLinesAreTakenAndTheyRoundTrip) {
  Settings settings;
  const std::string nine = "/g \r\n/m/\r\n\r\n\r\n\r\n\r\n\r\n/p/\r\n1\r\n";
  EXPECT_EQ(ApplySettingsFile(nine, settings), 1);
  EXPECT_EQ(settings.folders[kGameFolder], "/g ");
  EXPECT_EQ(FormatSettings(settings, 1), nine);
  // Only the last line is compared here: -1 is written as 0.
  EXPECT_EQ(FormatSettings(settings, -1).substr(FormatSettings(settings, -1).size() - 3), "0\r\n");

  Settings untouched;
  EXPECT_EQ(ApplySettingsFile(nine + "\r\n", untouched), 0);  // ten lines: ignored
  EXPECT_EQ(untouched.folders[kGameFolder], "");

  Settings bad;
  try {
    ApplySettingsFile("/g\n\n\n\n\n\n\n\nl1\n", bad);
    FAIL() << "no conversion error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), "'l1' is not a valid integer value");
  }
  EXPECT_EQ(bad.folders[kGameFolder], "/g");  // the folders were taken first
}

}  // namespace
}  // namespace vesk
