// The map view on any mission text: its tiles planned from a game folder of a few small pictures,
// placed and stacked on the map surface as the picture load does, and the surface painted at
// zooms from 1:256 to 6:1, centred on the tiles and on the far corner of its scroll range. Tiles
// may lie anywhere in the 32-bit range; the work is bounded by the number of tiles (each paint
// draws a view of a few pixels). A point the view shows a tile at lies in that tile's shown part,
// and the scroll range runs from the origin to the tiles' far edges, cut at the end of the range.
// The mission's outlines are painted over the tiles at every zoom too, centred on some of their
// corners as well: POLY values may be any 32-bit values; every outline lies within its bounds and
// a corner of one is found under the pointer.

#include <QApplication>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "formats/map_bounds.h"
#include "fuzz_game_folder.h"
#include "fuzz_input.h"
#include "geometry/mission_geometry.h"
#include "imagery/picture_store.h"
#include "imagery/tile_load_plan.h"
#include "imagery/tile_placing.h"
#include "mapview/map_surface.h"
#include "mission/mission_document.h"
#include "mission/mission_lines.h"
#include "mission/tile_table.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

namespace {

constexpr int64_t kMaxTiles = 64;
constexpr size_t kMaxLines = 4096;
constexpr size_t kOutlinesLookedAt = 16;
constexpr double kZooms[] = {1.0 / 256, 1.0 / 16, 1.0 / 3, 1, 2, 6};

QApplication& Application() {
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "veskvol_fuzz_map_view";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// The mission as opened; none when it cannot be.
std::optional<vesk::MissionDocument> Opened(const std::string& text, vesk::TileTable& table) {
  vesk::MissionDocument doc;
  doc.lines = vesk::SplitMissionLines(text);
  try {
    vesk::IndexMission(doc);
    vesk::FillTileTable(doc, table);
  } catch (const vesk::Error&) {
    return std::nullopt;
  }
  return doc;
}

// The tiles' placements as the picture load plans them.
vesk::TileLoadResult Plan(const vesk::MissionDocument& doc, vesk::TileTable& table,
                          const QString& game) {
  vesk::PictureStore store(game);
  vesk::TileLoadMode mode;
  mode.map_pictures_only = true;
  return vesk::PlanTileLoad(
      table, static_cast<int>(doc.tiles.size()), store, [](int) { return false; }, {}, mode);
}

// Every outline's corners lie within its bounds, and a corner of each of the first outlines is
// found by pointing at it.
void CheckOutlines(const vesk::MissionGeometry& geometry) {
  for (const vesk::PolyOutline& outline : geometry.Outlines()) {
    const vesk::MapBounds bounds = vesk::MapBounds::Of(outline.bounds);
    Check(!bounds.IsEmpty(), "an outline covers a pixel");
    for (const auto ring : {geometry.Bottom(outline), geometry.Top(outline)}) {
      for (const QPoint& p : ring) {
        Check(bounds.Contains(p.x(), p.y()), "an outline's corner lies within its bounds");
      }
    }
  }
  const auto& outlines = geometry.Outlines();
  for (size_t i = 0; i < outlines.size() && i < kOutlinesLookedAt; ++i) {
    const vesk::PolyOutline& outline = outlines[i];
    const QPoint corner = outline.kind == vesk::PolyOutline::Kind::kPrism
                              ? geometry.Bottom(outline)[0]
                              : QPoint(outline.centre_x - outline.radius_x, outline.bottom_y);
    Check(geometry.OutlineAt(QPointF(corner), 1) >= 0, "a corner of an outline is found");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (vesk::fuzz::WorkOf(text).tiles > kMaxTiles) return 0;
  if (std::count(text.begin(), text.end(), '\n') > static_cast<ptrdiff_t>(kMaxLines)) return 0;
  Application();
  vesk::TileTable table;
  std::optional<vesk::MissionDocument> doc = Opened(text, table);
  const vesk::TileLoadResult plan =
      doc ? Plan(*doc, table, vesk::fuzz::ScratchGameFolder("map_view").game)
          : vesk::TileLoadResult{};
  const vesk::MissionGeometry geometry =
      doc ? vesk::MissionGeometry(*doc) : vesk::MissionGeometry();
  CheckOutlines(geometry);

  vesk::MapSurface view;
  view.resize(160, 120);
  view.show();
  view.Geometry().SetGeometry([&geometry] { return &geometry; });
  view.SetGeometryShown(true);
  vesk::PlaceTilePictures(plan.placements, view.Stack(), nullptr);
  (void)vesk::StackTilePictures(plan.stacking, view.Stack(), nullptr);
  view.UpdateScrollRange();

  // The scroll range: from the origin to the far edges of the tiles' shown parts.
  int64_t right = 1;
  int64_t bottom = 1;
  for (const vesk::TilePlacement& place : plan.placements) {
    if (place.width <= 0 || place.height <= 0) continue;
    right = std::max(right, std::min(int64_t{place.x} + place.width, vesk::kShownEnd));
    bottom = std::max(bottom, std::min(int64_t{place.y} + place.height, vesk::kShownEnd));
  }
  const QRectF range = view.sceneRect();
  Check(range.left() == 0 && range.top() == 0, "the scroll range starts at the origin");
  Check(
      range.right() == static_cast<double>(right) && range.bottom() == static_cast<double>(bottom),
      "the scroll range reaches the tiles' far edges, within the 32-bit range");

  std::vector<QPointF> centres = {QPointF(right - 0.5, bottom - 0.5)};
  for (size_t i = 0; i < plan.placements.size() && i < 3; ++i) {
    centres.emplace_back(plan.placements[i].x + 0.5, plan.placements[i].y + 0.5);
  }
  for (size_t i = 0; i < geometry.Outlines().size() && i < 2; ++i) {
    const QRect& bounds = geometry.Outlines()[i].bounds;
    centres.emplace_back(bounds.left() + 0.5, bounds.top() + 0.5);
  }
  QImage shot(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (const double zoom : kZooms) {
    view.setTransform(QTransform::fromScale(zoom, zoom));
    for (const QPointF& centre : centres) {
      view.centerOn(centre);
      QPainter painter(&shot);
      view.viewport()->render(&painter);
      painter.end();
      // The picture under the view's centre, as a click would find it, lies where it was found.
      const QPoint middle = view.viewport()->rect().center();
      if (const vesk::TilePicture* picture = view.PictureAt(middle)) {
        const QPointF point = view.mapToScene(middle);
        Check(picture->isVisible(), "a click finds a shown picture");
        Check(vesk::MapBounds::Of(picture->Rect())
                  .Contains(static_cast<int64_t>(std::floor(point.x())),
                            static_cast<int64_t>(std::floor(point.y()))),
              "a click finds a picture whose shown part holds the point");
      }
      const int32_t outline = view.OutlineAt(middle);
      Check(outline >= -1 && outline < static_cast<int32_t>(geometry.Outlines().size()),
            "the pointer finds an outline of the mission or none");
    }
  }
  return 0;
}
