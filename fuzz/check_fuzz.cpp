// The mission check on any text, held against the open: the open's table fill stops only at a
// conversion error, the check lists one wherever the fill stops, numbers the tiles as the open
// does, and keeps its list sorted and counted. Lines of any length: each byte 0x7F of the input
// stands for 4,200 bytes "N" (a short input thus makes a line longer than any path), up to 8 MB.

#include <algorithm>
#include <string>

#include "check/mission_check.h"
#include "fuzz_input.h"
#include "mission/mission_document.h"
#include "mission/tile_table.h"
#include "platform/errors.h"
#include "platform/shown_text.h"

using vesk::fuzz::Check;

namespace {

std::string Expanded(const uint8_t* data, size_t size) {
  constexpr size_t kLong = 4200;
  constexpr size_t kMost = 8u << 20;
  std::string bytes;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0x7F && bytes.size() + kLong <= kMost) {
      bytes.append(kLong, 'N');
    } else {
      bytes.push_back(static_cast<char>(data[i]));
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = Expanded(data, size);
  const vesk::MissionCheck check = vesk::CheckMissionBytes(bytes, std::nullopt);

  const int64_t file_lines = std::count(bytes.begin(), bytes.end(), '\n') + 1;
  int64_t errors = 0;
  bool tile_field_error = false;
  bool poly_field_error = false;
  for (size_t i = 0; i < check.problems.size(); ++i) {
    const vesk::MissionProblem& problem = check.problems[i];
    Check(problem.line >= 1 && problem.line <= file_lines, "a problem stands on a line of the file");
    Check(i == 0 || check.problems[i - 1].line <= problem.line, "problems are sorted by line");
    Check(!vesk::ProblemMessage(problem, vesk::Language::kEnglish).isEmpty() &&
              !vesk::ProblemMessage(problem, vesk::Language::kRussian).isEmpty(),
          "every problem has its message in both languages");
    // What a message quotes of the mission is shortened, and shows no control byte on a terminal.
    const std::string shown =
        vesk::TerminalText(vesk::ProblemMessage(problem, vesk::Language::kEnglish).toStdString());
    Check(shown.size() < 2000, "a message quotes the mission shortened");
    Check(std::none_of(
              shown.begin(), shown.end(),
              [](char c) { return (c >= 0 && c < 0x20 && c != '\n' && c != '\t') || c == 0x7f; }),
          "a message printed for a person drives no terminal");
    errors += problem.severity == vesk::Severity::kError;
    tile_field_error |= problem.kind == vesk::ProblemKind::kTileFieldNotInteger;
    poly_field_error |= problem.kind == vesk::ProblemKind::kPolyFieldNotInteger;
  }
  Check(errors == check.errors &&
            static_cast<int64_t>(check.problems.size()) == check.errors + check.warnings,
        "the counts are the list's");

  vesk::MissionDocument doc;
  doc.lines = vesk::SplitMissionLines(bytes);
  vesk::IndexMission(doc);
  for (const vesk::MissionProblem& problem : check.problems) {
    Check(problem.tile >= -1 && problem.tile < static_cast<int32_t>(doc.tiles.size()),
          "a problem's tile is one of the open's tiles");
  }
  vesk::TileTable table;
  bool fill_stopped = false;
  try {
    vesk::FillTileTable(doc, table);
  } catch (const vesk::Error& error) {
    Check(error.kind() == vesk::ErrorKind::kConvert, "the open stops only at a number");
    fill_stopped = true;
  }
  Check(!fill_stopped || tile_field_error || poly_field_error,
        "where the open stops at a number, the check lists one");
  Check(!tile_field_error || fill_stopped, "a TILE field the check refuses stops the open too");
  return 0;
}
