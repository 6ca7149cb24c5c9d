/*
 * Turns the statements into consecutive placed lines. The running Object value starts from the
 * mission's POLY above the insertion point, and each POLY among the statements replaces it for
 * those that follow.
 */
#include "mission/commands/insert_statements.h"

#include "mission/commands/placed_statement.h"
#include "mission/mission_edits.h"
#include "mission/mission_text.h"
#include "platform/errors.h"

namespace vesk {

InsertStatements::InsertStatements(OpenedMission& mission, int32_t at,
                                   std::vector<std::string> statements, QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, at, std::move(statements)), parent) {}

LineChange InsertStatements::Change(const OpenedMission& mission, int32_t at,
                                    std::vector<std::string> statements) {
  const MissionDocument& doc = mission.Indexed();
  const int32_t count = static_cast<int32_t>(doc.lines.size());
  if (at < 0) at = count;
  if (at > count) ThrowListIndexError(at);
  // A POLY on line `at` itself ends up below the new lines, so the search gets at - 1.
  const int32_t above = PolyAboveLine(doc, at - 1);
  int32_t object =
      above < 0 ? 0 : ReadObjectValue(doc.lines[static_cast<size_t>(doc.polys[above].line)]);
  LineChange change;
  int32_t line = at;
  for (std::string& statement : statements) {
    std::string text = Trim(statement);
    if (text.empty()) continue;
    change.inserted.push_back(PlacedStatement(std::move(text), line++, object));
  }
  return change;
}

}  // namespace vesk
