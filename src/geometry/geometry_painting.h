#pragma once

// The mission's outlines drawn over a picture of the map: the map view at any zoom and the
// snapshot draw them through this one step. Every line is a light line with a dark edge, which
// reads on any picture; one outline may stand out as highlighted.

#include <QColor>
#include <QRectF>
#include <cstdint>

class QPainter;

namespace vesk {

class MissionGeometry;

// The light line's colour, its dark edge's, and the highlighted outline's.
inline constexpr QRgb kOutlineLight = 0xFFFFF59D;
inline constexpr QRgb kOutlineEdge = 0xFF202020;
inline constexpr QRgb kOutlineHighlight = 0xFFFF7A1A;

// Draws every outline (bottom and top rings or ellipses, and the vertical edges between them)
// that meets the map area `area`, onto `painter`, whose transform maps map coordinates to its
// device by a scale and a shift (no rotation). Lines are one device pixel wide, whatever the
// zoom; an outline smaller than eight device pixels is drawn as a dot. `highlighted` is the index
// in geometry.Outlines() of the one drawn in the highlight colour, or -1.
void PaintGeometry(QPainter& painter, const MissionGeometry& geometry, const QRectF& area,
                   int32_t highlighted = -1);

}  // namespace vesk
