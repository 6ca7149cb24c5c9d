#pragma once

// The open mission's unsaved edits as the journal keeps them, and back: the lines against the file
// they were made on, and the cells that differ from each row before its edits.

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "mission/opened_mission.h"
#include "recovery/journal_format.h"

namespace vesk {

// The edits of `mission` against its file (the lines HeldLine gives), `base` naming the file.
// Cheap for a mission without moved or inserted lines: a walk over the edited rows.
MissionJournal CaptureMissionEdits(const OpenedMission& mission, const MissionBase& base);

// The change of lines that brings a mission just opened from the journal's base (its lines the
// base's, nothing edited) to the journal's order of lines: the base's lines that keep their order
// stay, the others move where the journal has them, and new lines come with their rows. Nothing
// when the journal keeps the base's order. Throws the list index error when the mission does not
// hold the base's lines (another count) or the order names lines the base does not hold.
std::optional<LineChange> LinesToRestore(const OpenedMission& mission,
                                         const MissionJournal& journal);

// The cell edits that then give each journaled row its cells (those it holds already left out).
// Throws the list index error for a row the table does not hold.
std::vector<CellChange> CellsToRestore(const OpenedMission& mission, const MissionJournal& journal);

// The size and modification time of a file, as a base records them; size -1 for a file that
// cannot be found.
MissionBase StatOfFile(const QString& path);

// The file's bytes compared with a base: the same size and time, and the hash where both are
// known.
enum class BaseMatch { kSame, kChanged, kMissing };
BaseMatch CompareWithFile(const MissionBase& base, const QString& path);

// Finds bytes that are the base's: the file itself, a copy kept beside the journal
// (`kept_copy`), or the file the last save kept as path + ".bak". Nothing when none of them is
// (or the base's hash is not known).
std::optional<std::string> FindBaseBytes(const MissionBase& base, const QString& kept_copy);

// Where a restore onto the base goes: "name.recovered.vol" beside the mission, or
// "name.recovered-2.vol" and so on when that name is taken.
QString RecoveredMissionPath(const QString& mission_path);

}  // namespace vesk
