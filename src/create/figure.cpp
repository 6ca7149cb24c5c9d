/*
 * Builds new figures, vets the names given to them and settles the order in which their pictures
 * are raised. Typed text is encoded to code page 1251 first, and the quote and comma test then
 * runs on those bytes, the form in which names are written out. Nothing here keeps state: an
 * encoded name comes back through the caller's pointer, which may be null and stays untouched on
 * refusal.
 */
#include "create/figure.h"

#include <QFileInfo>
#include <limits>

#include "geometry/projection.h"
#include "imagery/stacking.h"
#include "mission/mission_text.h"
#include "platform/code_page.h"

namespace vesk {
namespace {

bool HoldsQuoteOrComma(std::string_view bytes) {
  return bytes.find('"') != std::string_view::npos || bytes.find(',') != std::string_view::npos;
}

}  // namespace

Figure NewFigure(FigureKind kind, std::string name) {
  Figure figure;
  figure.name = std::move(name);
  figure.is_explosion = kind == FigureKind::kExplosion;
  figure.is_background_details = kind == FigureKind::kBackgroundDetails;
  if (kind == FigureKind::kBackgroundDetails) return figure;
  // The starting corners lie on a diagonal, 8 surface pixels apart, as their handles do.
  for (int n = 1; n <= kNewFigurePointCount; ++n) {
    figure.point_x.push_back(8 * n);
    // DepthOf turns surface pixels into depth units: 8, 16, 24 and 32 pixels give 12, 25, 37 and
    // 50.
    figure.point_y.push_back(ObliqueProjection::DepthOf(8 * n));
  }
  figure.radius = kNewFigureRadius;
  return figure;
}

void SetPointCount(Figure& figure, int count) {
  // PointCount() reads point_x alone, so both lists must keep the same length.
  figure.point_x.resize(static_cast<size_t>(count), 0);
  figure.point_y.resize(static_cast<size_t>(count), 0);
}

std::string ExplosionFigureName(std::string_view typed) {
  std::string name(typed);
  if (!name.ends_with("EXP1")) name += "EXP1";
  return name;
}

NameCheck CheckFigureName(const QString& typed, std::string* bytes) {
  std::optional<std::string> encoded = EncodeCp1251(typed);
  if (!encoded) return NameCheck::kNotEncodable;
  // Only this test trims; accepted bytes keep their outer blanks.
  if (TrimView(*encoded).empty()) return NameCheck::kEmpty;
  if (HoldsQuoteOrComma(*encoded)) return NameCheck::kQuoteOrComma;
  if (bytes) *bytes = std::move(*encoded);
  return NameCheck::kAccepted;
}

QString ImageNameOfFile(const QString& path) {
  const QString file = QFileInfo(path).fileName();
  // Cuts four characters whatever they are, so "A.JPEG" gives "A."; a shorter name gives an empty
  // one, as left() would return the whole string for a negative length.
  return file.left(std::max<qsizetype>(file.size() - 4, 0));
}

bool EncodeImageName(const QString& image_name, std::string* bytes) {
  std::optional<std::string> encoded = EncodeCp1251(image_name);
  if (!encoded || HoldsQuoteOrComma(*encoded)) return false;
  if (bytes) *bytes = std::move(*encoded);
  return true;
}

QString HandleName(int figure, int point) {
  return QStringLiteral("shPoint%1_%2").arg(figure).arg(point);
}

QString PictureName(int figure, int k) { return QStringLiteral("imgPoly%1_%2").arg(figure).arg(k); }

QString ExplosionName(int figure, int k) {
  return QStringLiteral("shExpl%1_%2").arg(figure).arg(k);
}

std::vector<int> PictureStackingOrder(const std::vector<Figure>& figures) {
  std::vector<StackEntry> entries;
  entries.reserve(figures.size());
  for (size_t f = 0; f < figures.size(); ++f) {
    const Figure& figure = figures[f];
    // The entry's tile field carries the figure's index, which is read back below as the result.
    entries.push_back({static_cast<int32_t>(f), figure.is_background_details
                                                    ? std::numeric_limits<int32_t>::min()
                                                    : figure.z});
  }
  std::vector<int> order;
  order.reserve(figures.size());
  for (const StackEntry& entry : OrderStacking(std::move(entries))) order.push_back(entry.tile);
  return order;
}

}  // namespace vesk
