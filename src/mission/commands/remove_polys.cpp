#include "mission/commands/remove_polys.h"

#include "platform/errors.h"

namespace vesk {

RemovePolys::RemovePolys(OpenedMission& mission, int32_t first, int32_t count, QUndoCommand* parent)
    : ChangeLines(mission, Change(mission, first, count), parent) {}

LineChange RemovePolys::Change(const OpenedMission& mission, int32_t first, int32_t count) {
  const MissionDocument& doc = mission.Indexed();
  LineChange change;
  if (count < 0) ThrowListIndexError(count);
  if (count == 0) return change;
  // PolyLineRange throws the list index error for a POLY that does not exist.
  const int32_t from = doc.PolyLineRange(first).first;
  const int32_t to = doc.PolyLineRange(first + count - 1).second;
  for (int32_t line = from; line < to; ++line) change.removed.push_back(line);
  return change;
}

}  // namespace vesk
