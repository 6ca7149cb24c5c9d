#pragma once

// How the user last left the views, kept per user in the system's configuration (not in the
// settings file beside the program, whose nine slots keep their layout).

namespace vesk {

// Whether the mission's outlines are shown over the maps; false until the user first shows them.
bool GeometryShownPreference();
void SetGeometryShownPreference(bool shown);

}  // namespace vesk
