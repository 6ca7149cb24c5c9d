#pragma once

// The game's oblique view. The ground is seen foreshortened: a ground offset (dx, dy) shows on a
// picture at (dx, cos 50° · dy), and an elevation e shows cos 40° · e pixels higher. Vertical
// ground offsets are therefore kept in depth units (picture pixels divided by cos 50°).

#include <cstdint>

namespace vesk {

// A real number rounded to the nearest integer, a half going to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Values beyond the 32-bit range give its nearest end.
int32_t NearestEven(long double value);

// n / divisor rounded as NearestEven, computed in real arithmetic. `divisor` must not be 0.
int32_t NearestQuotient(long double n, int32_t divisor);

struct ObliqueProjection {
  // cos 50°: the ground's foreshortening. cos 40°: the elevation's. Extended precision.
  static constexpr long double kGround = 0.642787609686539326322643409907263432L;
  static constexpr long double kElevation = 0.766044443118978035202392650555416673L;

  // Depth units of a vertical distance of `pixels` on the picture: nearest(pixels / cos 50°).
  static int32_t DepthOf(long double pixels) { return NearestEven(pixels / kGround); }
  // Picture pixels (real) of a depth: cos 50° · depth.
  static long double PixelsOfDepth(long double depth) { return kGround * depth; }
  // Picture pixels (real) by which an elevation lifts a point: cos 40° · elevation.
  static long double Lift(long double elevation) { return kElevation * elevation; }
  // Where a ground point `depth` units below an anchor, lifted by `elevation`, shows on the
  // picture relative to the anchor: nearest(cos 50° · depth − cos 40° · elevation), rounded once,
  // on the difference.
  static int32_t PictureY(long double depth, long double elevation) {
    return NearestEven(PixelsOfDepth(depth) - Lift(elevation));
  }
  // The picture row of an anchor `depth` units down: nearest(cos 50° · depth).
  static int32_t AnchorRow(long double depth) { return NearestEven(PixelsOfDepth(depth)); }
  // Whole pixels by which an elevation lifts an outline: nearest(cos 40° · elevation).
  static int32_t Rise(long double elevation) { return NearestEven(Lift(elevation)); }

  // The outline rule, one for the creation window and the map. A figure's anchor stands at row A
  // (on the map A = AnchorRow(Y) of its POLY's Y); a corner (px, py) of a prism of elevation Z and
  // height h lies on row A + PictureY(py, Z) of the bottom ring and Rise(h) higher on the top
  // ring; a cylinder's ellipses are centred on rows A − Rise(Z) (bottom) and A − Rise(Z + h)
  // (top). The anchor, the corner and the lift are rounded apart, as the creation window draws
  // them, so that a figure written by it is outlined on the map at the pixels it was drawn at.
  static int64_t BottomRingRow(int64_t anchor, long double depth, long double elevation) {
    return anchor + PictureY(depth, elevation);
  }
  static int64_t TopRingRow(int64_t bottom_row, long double height) {
    return bottom_row - Rise(height);
  }
  static int64_t EllipseRow(int64_t anchor, long double elevation) {
    return anchor - Rise(elevation);
  }
};

}  // namespace vesk
