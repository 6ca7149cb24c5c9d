#pragma once

// The mission's outlines drawn over a finished picture of its map (the snapshot's BMP file), as
// the map view draws them at 1:1.

#include <QString>

namespace vesk {

class MissionGeometry;

// Draws every outline of `geometry` into the uncompressed 24- or 32-bit BMP file at `path`, map
// point (0, 0) at the picture's top-left pixel. The file is read in place and written anew in
// strips, atomically, so memory stays bounded whatever the picture's size; every byte outside the
// pixels (headers, row padding, anything after them) stays. Throws the open error when the file
// cannot be read or is no such BMP, the create error when it cannot be written (the file then
// stays as it was).
void DrawGeometryOverBmp(const QString& path, const MissionGeometry& geometry);

}  // namespace vesk
