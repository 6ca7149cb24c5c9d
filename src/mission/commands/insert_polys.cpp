/*
 * Works out the complete line change from a const mission before the base class is constructed, so
 * a rejected index or field throws with nothing altered. One running Object value passes through
 * the PlacedStatement calls, from each POLY to the TILE lines after it.
 */
#include "mission/commands/insert_polys.h"

#include "mission/commands/placed_statement.h"
#include "mission/mission_text.h"
#include "platform/errors.h"

namespace vesk {

InsertPolys::InsertPolys(OpenedMission& mission, int32_t at, std::vector<std::string> statements,
                         QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, at, std::move(statements)), parent) {}

LineChange InsertPolys::Change(const OpenedMission& mission, int32_t at,
                               std::vector<std::string> statements) {
  const MissionDocument& doc = mission.Indexed();
  const int32_t count = static_cast<int32_t>(doc.polys.size());
  if (at < 0 || at > count) ThrowListIndexError(at);
  if (statements.empty() || StatementKind(statements.front()) != Statement::kPoly) {
    ThrowListIndexError(0);
  }
  int32_t line =
      at < count ? doc.polys[static_cast<size_t>(at)].line : static_cast<int32_t>(doc.lines.size());
  LineChange change;
  // No tile gets this 0, since the first statement is a POLY and replaces it.
  int32_t object = 0;
  for (std::string& text : statements) {
    change.inserted.push_back(PlacedStatement(std::move(text), line++, object));
  }
  return change;
}

}  // namespace vesk
