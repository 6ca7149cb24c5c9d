// The mission code generation: up to three placed objects, their cells chosen by the first bytes,
// each reading the rest of the input as its package text; and the reading rules of package texts
// on every line.

#include <QString>
#include <string>
#include <vector>

#include "compose/code_generation.h"
#include "fuzz_input.h"
#include "mission/mission_lines.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

namespace {

QString Cell(vesk::fuzz::Input& input) {
  static const char* const kCells[] = {"0",           "-7",  "120", "2147483647",
                                       "-2147483648", "$10", "x",   ""};
  return QString::fromLatin1(kCells[input.Range(0, 7)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Input input(data, size);
  std::vector<vesk::CompositionRow> rows(input.Range(0, 3));
  for (vesk::CompositionRow& row : rows) {
    row.name = QStringLiteral("OBJ");
    row.x = Cell(input);
    row.y = Cell(input);
    row.altitude = Cell(input);
    row.folder = QStringLiteral("/packages/");
  }
  const std::string text(input.Rest());

  const vesk::MissionLines lines = vesk::SplitMissionLines(text);
  const vesk::ObjectShift shift{-3, 11, 5, 40};
  for (const std::string_view line : lines) {
    try {
      vesk::ReadPackageHeader(line);
    } catch (const vesk::Error&) {
    }
    try {
      vesk::ShiftPolyLine(line, shift);
    } catch (const vesk::Error&) {
    }
    try {
      vesk::ShiftTileLine(line, shift);
    } catch (const vesk::Error&) {
    }
  }
  vesk::PackageBaseName(std::vector<std::string>(lines.begin(), lines.end()));

  vesk::GeneratedCode code;
  try {
    vesk::GenerateMissionCode(
        rows, [&text](const QString&, const QString&) { return text; }, code);
    Check(code.base_names.size() == rows.size(), "every row generated");
  } catch (const vesk::Error& error) {
    Check(error.kind() == vesk::ErrorKind::kConvert || error.kind() == vesk::ErrorKind::kListIndex,
          "a generation fails on a number or a missing line");
  }
  return 0;
}
