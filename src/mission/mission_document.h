#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mission/mission_lines.h"

namespace vesk {

// One POLY statement of the mission.
struct TAPoly {
  int32_t line = 0;            // its line number in the mission lines
  std::vector<int32_t> tiles;  // tile numbers of the TILE statements up to the next POLY
  std::string name;            // between the first two double quotes
};

// One TILE statement of the mission.
struct TATile {
  int32_t line = 0;   // its line number in the mission lines
  int32_t poly = -1;  // the POLY above it; -1 for a tile that comes before the first POLY
};

// The opened mission: its lines (trimmed, empty ones left out) and the two indexes.
struct MissionDocument {
  MissionLines lines;
  std::vector<TAPoly> polys;
  std::vector<TATile> tiles;
  QString path;

  // The lines from POLY p's own line up to the line before the next POLY (the last POLY: to the
  // end), as (first line, one past the last line). A p outside the POLY index throws the list index
  // error.
  std::pair<int32_t, int32_t> PolyLineRange(int32_t p) const;
  void Clear();
};

// Reads a mission file into doc.lines (replacing them). On failure throws the in-out error with the
// run time's text ("File not found", "File access denied", "I/O error %d").
void ReadMissionFile(const QString& path, MissionDocument& doc);

// Builds both indexes from doc.lines. Every tile belongs to the last POLY above it; a tile before
// the first POLY belongs to none (poly -1) and stands in no POLY's list.
void IndexMission(MissionDocument& doc);

}  // namespace vesk
