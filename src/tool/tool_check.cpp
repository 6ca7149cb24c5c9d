// veskvol-tool check: every problem of a mission, in the compiler's form or as JSON.

#include <ostream>
#include <string>

#include "check/mission_check.h"
#include "check/problem_list_model.h"
#include "platform/shown_text.h"
#include "tool/tool_commands.h"

namespace vesk::tool {
namespace {

// The text as a JSON string, quotes included.
std::string JsonString(const QString& text) {
  const std::string utf8 = text.toUtf8().toStdString();
  std::string json = "\"";
  for (const char c : utf8) {
    // Bytes of a multi-byte UTF-8 character are 0x80 or more, which a signed char holds as
    // negative numbers. Without the cast they would pass the test for control characters below and
    // be escaped one by one.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 15];
    } else {
      json += c;
    }
  }
  json += '"';
  return json;
}

// The problems one a line in the compiler's form, or as a JSON array. The lines are for a person:
// the mission's control bytes in them are escaped.
std::string FormatProblems(const std::string& path, const MissionCheck& check, bool json) {
  std::string text;
  if (json) text += '[';
  bool first = true;
  for (const MissionProblem& problem : check.problems) {
    const QString message = ProblemMessage(problem, Language::kEnglish);
    const QString severity = SeverityText(problem.severity, Language::kEnglish);
    if (json) {
      text += first ? "\n  " : ",\n  ";
      text += "{\"line\": " + std::to_string(problem.line) +
              ", \"severity\": " + JsonString(severity) + ", \"message\": " + JsonString(message) +
              '}';
    } else {
      text += ForPerson(path + ':' + std::to_string(problem.line) + ": " + severity.toStdString() +
                        ": " + message.toUtf8().toStdString()) +
              '\n';
    }
    first = false;
  }
  if (json) text += first ? "]\n" : "\n]\n";
  return text;
}

}  // namespace

int RunCheck(const ParsedArgs& args, std::ostream& out, std::ostream& err) {
  if (args.files.size() != 1) throw UsageError("check: expected one mission file");
  const std::string& path = args.files[0];
  std::optional<QString> game;
  if (const std::optional<std::string> folder = args.Value("--game")) game = PathArgument(*folder);

  const MissionCheck check = CheckMissionLines(SplitMissionLines(MissionBytes(path)), game);
  out << FormatProblems(path, check, args.Has("--json"));
  err << ForPerson(path + ": " +
                   ProblemCounts(check.errors, check.warnings, Language::kEnglish).toStdString())
      << '\n';
  return check.errors > 0 ? kExitFailure : kExitOk;
}

}  // namespace vesk::tool
