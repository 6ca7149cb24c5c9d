// The package text of an object package: the number marks on any line, the companion names, and
// the whole text written from any mission and any choice. The first bytes choose the POLYs and
// tiles and the renumbering; the rest is the mission.

#include <string>
#include <vector>

#include "extract/package_marks.h"
#include "extract/package_text.h"
#include "fuzz_input.h"
#include "mission/mission_document.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Input input(data, size);
  const bool renumber = input.Flag();
  std::vector<int32_t> tiles(input.Range(0, 4));
  for (int32_t& n : tiles) n = input.Range(-1, 30);
  std::vector<int32_t> polys(input.Range(0, 4));
  for (int32_t& p : polys) p = input.Range(-1, 30);

  vesk::MissionDocument doc;
  doc.lines = vesk::SplitMissionLines(std::string(input.Rest()));
  vesk::IndexMission(doc);
  for (const std::string_view line : doc.lines) {
    try {
      vesk::MarkPolyNumber(line);
    } catch (const vesk::Error&) {
    }
    const std::string companion = vesk::MarkCompanionNumber(line);
    Check(companion.size() <= line.size() + 2, "a mark replaces digits or adds at most \";!\"");
  }
  for (const vesk::TAPoly& poly : doc.polys) {
    if (const std::optional<std::string> base = vesk::CompanionBaseName(poly.name)) {
      Check(base->size() <= poly.name.size(), "a base name is part of the name");
      vesk::CompanionName(*base);
    }
  }
  try {
    const std::string text = vesk::BuildPackageText(doc, tiles, polys, renumber, -5, 7);
    Check(text.starts_with(";-5,7,"), "the header comes first");
    Check(text.ends_with("\r\n"), "every line ends in CR LF");
    if (!renumber) Check(text.find("\r\n") == text.find(",0\r\n") + 2, "Z is 0 without marks");
  } catch (const vesk::Error& error) {
    Check(renumber && error.kind() == vesk::ErrorKind::kConvert, "only a Z can fail");
  }
  return 0;
}
