#pragma once

// The object creation window's code: the mission code of everything built over the sketch, in
// the form of an object package's text (header ";0,0,0", every POLY statement marked with "!").

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "create/figure.h"

namespace vesk {

class CreationModel;

// What the code is measured from. Positions are surface coordinates of top-left corners; only
// their differences are written, so scrolling changes nothing.
struct ObjectCodeInput {
  const std::vector<Figure>* figures = nullptr;
  bool sketch_loaded = false;
  QPoint sketch;
  std::optional<QPoint> reference_handle;  // nothing before the first ordinary or explosion figure
  std::string scale_text;                  // surface pixels per mission unit
  // The rectangle of an attached item's control, found by its name; nothing when it is missing.
  std::function<std::optional<QRect>(const QString& control_name)> item_rect;
};

// Why nothing was written.
enum class ObjectCodeRefusal {
  kSketchNeeded,  // no background sketch has been loaded
  kNoPoly,        // no ordinary or explosion figure exists (the background details do not count)
};

// The scale a text names: a whole number (the mission's integer rules) from 1 up to the largest
// scale whose explosion areas (70 × scale pixels) a picture can hold; nothing otherwise.
std::optional<int32_t> ReadScale(std::string_view text);

// The explosion areas' side in surface pixels at this scale.
inline int32_t ExplosionSide(int32_t scale) { return 70 * scale; }

// The lines of the object's code, or why there are none. Throws the conversion error for a scale
// text that is no whole number (also one below 1, which the scale field never keeps).
std::variant<std::vector<std::string>, ObjectCodeRefusal> WriteObjectCode(
    const ObjectCodeInput& input);

// The code of the object a creation model holds, measured from its sketch and reference handle,
// at its scale.
std::variant<std::vector<std::string>, ObjectCodeRefusal> WriteObjectCode(
    const CreationModel& model);

}  // namespace vesk
