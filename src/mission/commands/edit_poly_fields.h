#pragma once

#include <QUndoCommand>

#include "mission/mission_edits.h"
#include "mission/opened_mission.h"

namespace vesk {

// Gives POLY `poly` new fields (name, X, Y, Z, h) in its statement, every other byte of it kept,
// and its tiles' rows the Object value Z + h. The statement keeps the figure's identity. A POLY
// line without the shape of those fields throws the list index error, a field that is no integer
// the conversion error, here, before anything is changed.
class EditPolyFields : public QUndoCommand {
 public:
  EditPolyFields(OpenedMission& mission, int32_t poly, const PolyFields& fields,
                 QUndoCommand* parent = nullptr);
};

}  // namespace vesk
