// The settings file: its lines, the nine-line rule, the language line, and the round trip of what
// was taken.

#include <algorithm>
#include <string>

#include "fuzz_input.h"
#include "platform/errors.h"
#include "shared/settings.h"

using vesk::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = vesk::SplitSettingsLines(content);
  for (const std::string& line : lines) {
    Check(line.find_first_of("\r\n") == std::string::npos, "no line end inside a line");
  }
  vesk::Settings settings;
  int language = 0;
  try {
    language = vesk::ApplySettingsFile(content, settings);
  } catch (const vesk::Error& error) {
    Check(error.kind() == vesk::ErrorKind::kConvert, "only line 8 can fail");
  }
  if (lines.size() != static_cast<size_t>(vesk::kSettingsLineCount)) {
    for (const std::string& folder : settings.folders) Check(folder.empty(), "other files ignored");
  }
  // What was taken is written back and read again unchanged; an index that selects nothing (a
  // negative one included) is written as 0.
  const std::string written = vesk::FormatSettings(settings, language);
  vesk::Settings again;
  Check(vesk::ApplySettingsFile(written, again) == std::max(language, 0), "the language survives");
  Check(again.folders == settings.folders, "the folders survive");
  return 0;
}
