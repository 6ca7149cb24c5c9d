/*
 * Turns planned tiles into controls on the map's stack and then sets which lies over which.
 * PlaceTilePictures has to run first, because StackTilePictures looks up the controls it created
 * and gives up at the first one it can't find. An extraction stack is optional in both: when
 * given, it gets copies of the same tiles and is restacked in step with the map.
 */
#include "mapview/tile_placing.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

// How many placements pass between two progress reports.
constexpr int kProgressStep = 1024;

}  // namespace

void PlaceTilePictures(std::span<const TilePlacement> placements, TileStack& map,
                       TileStack* extraction, const std::function<void(int tile)>& progress) {
  // The progress lets the windows repaint; a half-placed map is not worth painting.
  const HeldChanges hold_map(&map);
  const HeldChanges hold_extraction(extraction);
  int done = 0;
  for (const TilePlacement& place : placements) {
    // `done` counts placements, while the report carries the tile number; the two drift apart when
    // tiles without a picture were left out of the plan.
    if (progress && done++ % kProgressStep == 0) progress(place.tile);
    TilePicture* image = map.Create(Role::kImage, place.tile);
    image->SetGeometry(place.x, place.y, place.width, place.height);
    image->SetPicture(place.map_picture, place.start_x, place.start_y);
    image->SetKey(place.key);
    if (!extraction) continue;
    TileStack::CopySource copy;
    copy.place = {place.x, place.y, place.width, place.height, place.start_x, place.start_y};
    copy.picture = &place.map_picture;
    copy.opaque = &place.picture;
    // A plan made with extraction pictures put off leaves a keyed tile's opaque picture null and
    // gives only the keyed one; this flag marks that case.
    copy.opaque_from_key = place.picture.isNull() && !place.map_picture.isNull() && place.key;
    copy.key = place.key;
    copy.has_mask = place.HasMaskCopy();
    if (copy.has_mask) {
      copy.mask = &place.mask;
      copy.mask_mirror = place.mask_mirror;
    }
    extraction->RecordCopies(place.tile, copy);
  }
}

std::optional<QString> StackTilePictures(std::span<const StackEntry> order, TileStack& map,
                                         TileStack* extraction) {
  const HeldChanges hold_map(&map);
  const HeldChanges hold_extraction(extraction);
  for (size_t i = 0; i < order.size(); ++i) {
    const StackEntry& entry = order[i];
    // A negative tile marks an entry with no picture to stack. It still uses up an index, so the
    // position in the error text counts it.
    if (entry.tile < 0) continue;
    TilePicture* image = map.Find(Role::kImage, entry.tile);
    if (!image || (extraction && !extraction->HasCopies(entry.tile))) {
      return StackingMissingText(static_cast<int>(i), entry);
    }
    // Each control goes above all earlier ones, so the last entry ends on top: Object values 5, 2,
    // 9 arrive ordered 2, 5, 9, and 9 covers the rest.
    map.BringToFront(image);
    if (extraction) extraction->BringCopiesToFront(entry.tile);
  }
  return std::nullopt;
}

}  // namespace vesk
