#pragma once

// The figures of the object creation window: prisms given by corner points, cylinders given by a
// radius, each with an elevation and a height, and the pictures or explosion areas attached to
// them. A figure becomes one POLY statement, an attached item one TILE statement.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

enum class FigureKind {
  kOrdinary,           // "+": a POLY with pictures
  kExplosion,          // "EXP1": a POLY with explosion areas
  kBackgroundDetails,  // "0": pictures that belong to no POLY; at most one
};

// A figure has at most this many corner points: the count is one byte in the mission's records.
inline constexpr int kMaxPointCount = 255;
inline constexpr int kNewFigurePointCount = 4;
inline constexpr int32_t kNewFigureRadius = 50;

// A picture or explosion area attached to a figure.
struct AttachedItem {
  std::string image_name;  // picture: the file's name without extension; area: its phase name
  QString control_name;    // the name of its item on the surface
  QPoint top_left;         // its item's place on the surface
  QString file;            // a picture's file as picked; empty for an area
  int phase = 0;           // an area's phase, an index of kExplosionPhases
  bool see_through = true;  // an area drawn as the AND of its colour and what lies beneath

  bool operator==(const AttachedItem&) const = default;
};

// One figure. Horizontal offsets are surface pixels, vertical ones depth units (see projection.h);
// elevation, height and radius are surface pixels.
struct Figure {
  std::string name;    // as listed and written (code page 1251)
  int32_t base_x = 0;  // base handle's offset from the reference handle
  int32_t base_y = 0;
  int32_t z = 0;
  int32_t height = 0;
  std::vector<int32_t> point_x;  // per corner point: offset from the base handle
  std::vector<int32_t> point_y;
  bool is_cylinder = false;
  int32_t radius = 0;
  std::vector<AttachedItem> items;
  bool is_background_details = false;
  bool is_explosion = false;
  // The surface places of its handles' top-left corners: the base handle, then corners 1..n
  // (a cylinder keeps its corners' handles, hidden). The background details have none.
  std::vector<QPoint> handles;

  int PointCount() const { return static_cast<int>(point_x.size()); }
  int ImageCount() const { return static_cast<int>(items.size()); }
  // An ordinary or explosion figure: one that has handles and is written as a POLY statement.
  bool IsPoly() const { return !is_background_details; }

  bool operator==(const Figure&) const = default;
};

// A new figure of `kind` as the figure buttons make it: an ordinary or explosion figure has the
// four corner points (8n, nearest(8n / cos 50°)), n = 1..4, and radius 50; the background-details
// figure has no corner points.
Figure NewFigure(FigureKind kind, std::string name);

// Sets the number of corner points: existing offsets stay, new ones are 0. `count` is 0..255.
void SetPointCount(Figure& figure, int count);

// The name an explosion figure gets from the typed name: "EXP1" appended unless the name already
// ends in it (exact case).
std::string ExplosionFigureName(std::string_view typed);

// Whether a typed figure name can be listed and written.
enum class NameCheck {
  kAccepted,
  kEmpty,         // blanks only
  kQuoteOrComma,  // would end the quoted name or shift the fields when the line is read back
  kNotEncodable,  // a character that code page 1251 lacks
};

// Checks a typed name and gives its bytes (code page 1251) when accepted.
NameCheck CheckFigureName(const QString& typed, std::string* bytes);

// The image name of a picture file: its file name without folder and without its last four
// characters ("C:/w/ROOF.BMP" -> "ROOF", "-ROOF1.BMP" -> "-ROOF1").
QString ImageNameOfFile(const QString& path);

// Whether an image name can be written into a TILE line's quoted file field: code page 1251 and no
// double quote or comma. Gives its bytes when it can.
bool EncodeImageName(const QString& image_name, std::string* bytes);

// Pictures whose image name begins with "-" are the destroyed look ("dest"), the others the base
// look ("base"); an empty name is a base picture.
inline bool IsDestroyedLook(std::string_view image_name) { return image_name.starts_with('-'); }

// Names of the items on the creation surface. f, n and k are decimal without leading zeros.
QString HandleName(int figure, int point);  // "shPoint" f "_" n; point 0 is the base handle
QString PictureName(int figure, int k);     // "imgPoly" f "_" k
QString ExplosionName(int figure, int k);   // "shExpl" f "_" k
inline constexpr const char* kSketchName = "Image3";
inline constexpr const char* kExplosionPrefix = "shExpl";

// The explosion phases, by index: "-EXPLO00" to "-EXPLO03".
inline constexpr const char* kExplosionPhases[] = {"-EXPLO00", "-EXPLO01", "-EXPLO02", "-EXPLO03"};

// The order in which the all-figures filters raise the figures' pictures, back first: each figure
// keyed by its Z (the background-details figure by the smallest 32-bit integer), ordered by the
// selection that, for each position from the first, swaps in the first entry with the smallest
// key among the positions from there on. Gives figure indexes.
std::vector<int> PictureStackingOrder(const std::vector<Figure>& figures);

}  // namespace vesk
