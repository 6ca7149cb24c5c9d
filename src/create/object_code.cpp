/*
 * Turns the figures built over the sketch into mission code lines. WriteObjectCode checks the
 * sketch, the reference handle and the scale in that order, then hands each figure to a Writer,
 * which measures from the sketch's corner and divides surface pixels by the scale. Background
 * pictures are written first, then each other figure as a block: POLY, its RADIO or POINT lines,
 * EXTRAINFO and its TILE lines. The model overload only fills in the input and goes through the
 * same checks.
 */
#include "create/object_code.h"

#include <limits>
#include <stdexcept>

#include "create/creation_model.h"
#include "geometry/projection.h"
#include "mission/mission_text.h"
#include "platform/code_page.h"
#include "platform/errors.h"

namespace vesk {
namespace {

// An explosion TILE statement is a fixed 187 × 175 picture whose area starts 76 right of and 71
// below its corner.
constexpr int32_t kExplosionShiftX = 76;
constexpr int32_t kExplosionShiftY = 71;
// These pieces carry their own punctuation: this one opens the quoted file field, and the mirror
// pieces close it after the image name.
constexpr const char* kExplosionSize = ",187,175,0,0,0,\"";
constexpr const char* kPictureMirror = ".RLE\",\"   \"";
constexpr const char* kExplosionMirror = ".RLE\",\"  L\"";

void Append(std::string& line, int64_t value) { line += std::to_string(value); }

// Holds the input by reference, so it must not outlive it.
class Writer {
 public:
  Writer(const ObjectCodeInput& input, int32_t scale) : input_(input), scale_(scale) {}

  int32_t Scaled(int64_t v) const { return NearestQuotient(static_cast<long double>(v), scale_); }

  QRect ItemRect(const AttachedItem& item) const {
    std::optional<QRect> rect = input_.item_rect(item.control_name);
    // Every counted item has its control: adding one that fails is undone.
    if (!rect) throw std::logic_error("No surface item named " + item.control_name.toStdString());
    return *rect;
  }

  // The image name goes in without escaping, so it must hold no quote or comma, the rule
  // EncodeImageName checks. At scale 2, a picture 100 pixels right of the sketch and 50 wide is
  // written with x 50 and width 25.
  std::string PictureLine(const AttachedItem& item) const {
    const QRect rect = ItemRect(item);
    std::string line = "TILE ";
    Append(line, Scaled(int64_t{rect.x()} - input_.sketch.x()));
    line += ',';
    Append(line, Scaled(int64_t{rect.y()} - input_.sketch.y()));
    line += ',';
    Append(line, Scaled(rect.width()));
    line += ',';
    Append(line, Scaled(rect.height()));
    line += ",0,0,0,\"";
    line += item.image_name;
    line += kPictureMirror;
    return line;
  }

  // The control's size is not used, as the statement's size is fixed. An area 200 pixels right of
  // the sketch at scale 2 gets x 100 - 76 = 24.
  std::string ExplosionLine(const AttachedItem& item) const {
    const QRect rect = ItemRect(item);
    std::string line = "TILE ";
    // The shift is subtracted after the division: it is the game's, not the sketch's.
    Append(line, int64_t{Scaled(int64_t{rect.x()} - input_.sketch.x())} - kExplosionShiftX);
    line += ',';
    Append(line, int64_t{Scaled(int64_t{rect.y()} - input_.sketch.y())} - kExplosionShiftY);
    line += kExplosionSize;
    line += item.image_name;
    line += kExplosionMirror;
    return line;
  }

  // Reads the reference handle without a test, so the caller must have made sure that it exists.
  void FigureLines(const Figure& figure, std::vector<std::string>& lines) const {
    // The anchor lies 5 pixels inside the reference handle's corner.
    const int64_t rx = int64_t{input_.reference_handle->x()} + 5;
    const int64_t ry = int64_t{input_.reference_handle->y()} + 5;
    const int32_t x = Scaled(figure.base_x + rx - input_.sketch.x());
    // Depth below the sketch's top, rounded once after the division.
    const long double depth =
        static_cast<long double>(ry - input_.sketch.y()) / ObliqueProjection::kGround +
        figure.base_y;
    const int32_t y = NearestEven(depth / scale_);

    std::string poly = "POLY \"";
    poly += figure.name;
    poly += "\",";
    Append(poly, x);
    poly += ',';
    Append(poly, y);
    poly += ',';
    Append(poly, Scaled(figure.z));
    poly += ',';
    Append(poly, Scaled(figure.height));
    poly += ',';
    // A cylinder may still hold corner points, but no POINT lines follow for it, so its count is
    // written as 0.
    Append(poly, figure.is_cylinder ? 0 : figure.PointCount());
    poly += ',';
    Append(poly, figure.ImageCount());
    poly += " ;!";
    lines.push_back(std::move(poly));
    if (figure.is_cylinder) {
      lines.push_back("RADIO " + std::to_string(Scaled(figure.radius)));
    } else {
      for (int i = 0; i < figure.PointCount(); ++i) {
        lines.push_back("POINT " + std::to_string(Scaled(figure.point_x[i])) + ',' +
                        std::to_string(Scaled(figure.point_y[i])));
      }
    }
    lines.push_back("EXTRAINFO 0,0,0,0,0,0,0,0");
    for (const AttachedItem& item : figure.items) {
      lines.push_back(figure.is_explosion ? ExplosionLine(item) : PictureLine(item));
    }
  }

 private:
  const ObjectCodeInput& input_;
  int32_t scale_;
};

}  // namespace

std::optional<int32_t> ReadScale(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) return std::nullopt;
  // The upper limit is 30678337: times 70 that is 2147483590, which still fits 32 bits, so
  // ExplosionSide cannot overflow for an accepted scale.
  if (value < 1 || value > std::numeric_limits<int32_t>::max() / 70) return std::nullopt;
  return value;
}

std::variant<std::vector<std::string>, ObjectCodeRefusal> WriteObjectCode(
    const ObjectCodeInput& input) {
  if (!input.sketch_loaded) return ObjectCodeRefusal::kSketchNeeded;
  if (!input.reference_handle) return ObjectCodeRefusal::kNoPoly;
  // Text that is no whole number already fails here; a number out of range, such as 0, goes on to
  // the error below, which quotes it.
  const int32_t number = StrToInt(input.scale_text);
  const std::optional<int32_t> scale = ReadScale(input.scale_text);
  if (!scale) {
    throw Error(ErrorKind::kConvert,
                QStringLiteral("'%1' is not a valid scale: it must be a whole number from 1 to %2")
                    .arg(number)
                    .arg(std::numeric_limits<int32_t>::max() / 70));
  }

  const Writer writer(input, *scale);
  const std::vector<Figure>& figures = *input.figures;
  std::vector<std::string> lines;
  size_t expected = 1;
  // This is only a capacity: a cylinder writes one RADIO line instead of its points, and the
  // background details write neither POLY nor EXTRAINFO.
  for (const Figure& figure : figures) expected += 2 + figure.PointCount() + figure.ImageCount();
  lines.reserve(expected);
  lines.push_back(";0,0,0");
  // The background details belong to no POLY: they come first, right after the header.
  for (const Figure& figure : figures) {
    if (!figure.is_background_details) continue;
    for (const AttachedItem& item : figure.items) lines.push_back(writer.PictureLine(item));
  }
  for (const Figure& figure : figures) {
    if (!figure.is_background_details) writer.FigureLines(figure, lines);
  }
  return lines;
}

std::variant<std::vector<std::string>, ObjectCodeRefusal> WriteObjectCode(
    const CreationModel& model) {
  ObjectCodeInput input;
  // The input borrows the model's figures, and item_rect refers to the model itself; both are used
  // only until this call returns.
  input.figures = &model.Figures();
  input.sketch_loaded = model.SketchLoaded();
  input.sketch = model.SketchPlace();
  input.reference_handle = model.ReferenceHandle();
  input.scale_text = std::to_string(model.Scale());
  input.item_rect = [&model](const QString& name) { return model.ItemRect(name); };
  return WriteObjectCode(input);
}

}  // namespace vesk
