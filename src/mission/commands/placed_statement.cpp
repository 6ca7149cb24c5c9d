/*
 * Builds one placed line by statement kind, with `object` carrying state between calls: callers
 * must pass statements in mission order.
 */
#include "mission/commands/placed_statement.h"

#include "mission/mission_text.h"

namespace vesk {

PlacedLine PlacedStatement(std::string text, int32_t line, int32_t& object) {
  PlacedLine placed;
  placed.line = line;
  switch (StatementKind(text)) {
    case Statement::kPoly:
      object = ReadObjectValue(text);
      break;
    case Statement::kTile:
      placed.row = TileRowState{TileRowOfStatement(text, object), std::nullopt, {}};
      break;
    case Statement::kOther:
      break;
  }
  // Moved last, since the cases above still read it.
  placed.text = std::move(text);
  return placed;
}

}  // namespace vesk
