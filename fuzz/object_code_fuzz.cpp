// The creation window's code writer: up to four figures of any kind, with corner points, sizes,
// attached items and their places on the surface chosen by the input, then the sketch, the
// reference handle and the scale. Whatever it writes must be an object package's text that the
// mission code generation reads: the header ";0,0,0", and every marked POLY statement and every
// TILE statement with the fields the generation moves.

#include <QPoint>
#include <QRect>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "compose/code_generation.h"
#include "create/figure.h"
#include "create/object_code.h"
#include "fuzz_input.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

namespace {

// Surface places are widget positions: within Qt's widget size.
constexpr int kSurface = 16777215;

int32_t Number(vesk::fuzz::Input& input) {
  static const int32_t kEdges[] = {0, 1, -1, 2147483647, -2147483647 - 1, 1000000, -1000000, 70};
  if (input.Flag()) return kEdges[input.Range(0, 7)];
  return static_cast<int32_t>(input.Range(0, 65535)) - 32768;
}

int Place(vesk::fuzz::Input& input) {
  if (input.Flag()) return input.Flag() ? kSurface : -kSurface;
  return input.Range(0, 65535) - 32768;
}

std::string Name(vesk::fuzz::Input& input) {
  static const char* const kNames[] = {"HOUSE", "WELL12", "A", "77", "EXP1", "x y", "\xC4\xCE\xCC"};
  return kNames[input.Range(0, 6)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Input input(data, size);
  std::vector<vesk::Figure> figures;
  std::map<QString, QRect> rects;
  const int count = input.Range(0, 4);
  for (int f = 0; f < count; ++f) {
    const auto kind = static_cast<vesk::FigureKind>(input.Range(0, 2));
    vesk::Figure figure = vesk::NewFigure(kind, Name(input));
    figure.base_x = Number(input);
    figure.base_y = Number(input);
    figure.z = Number(input);
    figure.height = Number(input);
    figure.is_cylinder = input.Flag();
    figure.radius = Number(input);
    if (!figure.is_background_details) {
      vesk::SetPointCount(figure, input.Range(0, 6));
      for (int i = 0; i < figure.PointCount(); ++i) {
        figure.point_x[static_cast<size_t>(i)] = Number(input);
        figure.point_y[static_cast<size_t>(i)] = Number(input);
      }
    }
    const int items = input.Range(0, 3);
    for (int k = 0; k < items; ++k) {
      vesk::AttachedItem item;
      item.image_name =
          figure.is_explosion ? vesk::kExplosionPhases[input.Range(0, 3)] : Name(input);
      item.control_name = figure.is_explosion ? vesk::ExplosionName(f, k) : vesk::PictureName(f, k);
      rects[item.control_name] =
          QRect(Place(input), Place(input), input.Range(0, 4000), input.Range(0, 4000));
      figure.items.push_back(item);
    }
    figures.push_back(std::move(figure));
  }
  vesk::ObjectCodeInput code_input;
  code_input.figures = &figures;
  code_input.sketch_loaded = input.Flag();
  code_input.sketch = QPoint(Place(input), Place(input));
  if (input.Flag()) code_input.reference_handle = QPoint(Place(input), Place(input));
  static const char* const kScales[] = {"1", "2", "7", "30678337", "0", "-1", "$10", "x", ""};
  code_input.scale_text = kScales[input.Range(0, 8)];
  code_input.item_rect = [&rects](const QString& name) -> std::optional<QRect> {
    const auto it = rects.find(name);
    if (it == rects.end()) return std::nullopt;
    return it->second;
  };

  std::variant<std::vector<std::string>, vesk::ObjectCodeRefusal> result;
  try {
    result = vesk::WriteObjectCode(code_input);
  } catch (const vesk::Error&) {
    Check(!vesk::ReadScale(code_input.scale_text), "only a scale that is no scale is refused");
    return 0;
  }
  if (!code_input.sketch_loaded) {
    Check(std::holds_alternative<vesk::ObjectCodeRefusal>(result), "no sketch, no code");
    return 0;
  }
  if (!code_input.reference_handle) {
    Check(std::holds_alternative<vesk::ObjectCodeRefusal>(result), "no figure, no code");
    return 0;
  }
  const auto* lines = std::get_if<std::vector<std::string>>(&result);
  Check(lines && !lines->empty() && lines->front() == ";0,0,0", "the package header first");
  for (const std::string& line : *lines) {
    Check(line.find_first_of("\r\n") == std::string::npos, "one line each");
  }
  // The generation reads it back at any place and altitude.
  vesk::CompositionRow row;
  row.name = QStringLiteral("OBJ");
  row.folder = QStringLiteral("/objects/");
  row.x = QStringLiteral("40");
  row.y = QStringLiteral("60");
  row.altitude = QStringLiteral("5");
  std::string text;
  for (const std::string& line : *lines) text += line + "\r\n";
  vesk::GeneratedCode generated;
  try {
    vesk::GenerateMissionCode(
        {row}, [&text](const QString&, const QString&) { return text; }, generated);
  } catch (const vesk::Error& error) {
    vesk::fuzz::Fail(("the written code does not generate: " + error.Text().toStdString()).c_str());
  }
  return 0;
}
