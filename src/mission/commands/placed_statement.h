#pragma once

// A statement put into the mission as the insert commands put it: a TILE line with its row (the
// Object value of the POLY above it), a POLY line setting the Object value of the tiles after it.

#include <cstdint>
#include <string>

#include "mission/opened_mission.h"

namespace vesk {

// `text` as mission line `line`; `object` is the Object value so far and follows a POLY line.
PlacedLine PlacedStatement(std::string text, int32_t line, int32_t& object);

}  // namespace vesk
