#pragma once

// How a figure's stored offsets follow its handles on the surface, and the outlines that show the
// figure in the game's oblique view.

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

#include "create/figure.h"

class QPainter;

namespace vesk {

// Reads a figure's offsets back from its handles' surface positions (the positions of their
// top-left corners). `row` is the corner point's number minus one, or -1 when the base handle
// moved: then the base offset from the reference handle (or from (0, 0) without one) and every
// corner's offset from the new base are read; otherwise that corner's offset alone. Horizontal
// offsets are pixel differences, vertical ones depth units. `corner` gives the surface position of
// corner handle n (from 1), or nothing when it does not exist (its offsets then stay).
// Returns the corner rows that were read, for the point grid.
std::vector<int> ReadBackFigure(Figure& figure, int row, QPoint base,
                                std::optional<QPoint> reference,
                                const std::function<std::optional<QPoint>(int)>& corner);

// The outline of one figure as drawn over the surface: a prism's bottom and top rings (each closed
// by repeating its first point; none without corner points), or a cylinder's bottom and top
// ellipses as bounding boxes whose right and bottom edges are exclusive.
struct FigureOutline {
  std::vector<QPolygon> rings;
  std::vector<QRect> ellipses;  // drawn in order, each filled so that it hides what it covers
};

// The outline of a figure whose base handle's top-left corner is at `base` (surface
// coordinates). The anchor is 5 pixels right of and below that corner; a corner point lies at the
// anchor + (x, nearest(cos 50° · y − cos 40° · Z)), the top ring nearest(cos 40° · h) higher
// (ObliqueProjection's outline rule, which the map's outlines follow too).
FigureOutline OutlineOf(const Figure& figure, QPoint base);

// Paints outlines in red, in order, onto a painter whose device starts fully transparent: each
// ellipse's inside is cleared before its rim is drawn, so it hides the lines it covers.
void PaintOutlines(QPainter& painter, const std::vector<FigureOutline>& outlines);

}  // namespace vesk
