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
    if (progress && done++ % kProgressStep == 0) progress(place.tile);
    TilePicture* image = map.Create(Role::kImage, place.tile);
    image->SetGeometry(place.x, place.y, place.width, place.height);
    image->SetPicture(place.map_picture, place.start_x, place.start_y);
    image->SetKey(place.key);
    if (!extraction) continue;
    TilePicture* copy = extraction->Create(Role::kImageM, place.tile);
    copy->hide();
    copy->SetGeometry(place.x, place.y, place.width, place.height);
    copy->SetPicture(place.map_picture, place.start_x, place.start_y);
    if (place.picture.isNull() && !place.map_picture.isNull() && place.key) {
      copy->SetOpaqueFromKey(*place.key);
    } else {
      copy->SetOpaque(place.picture, place.key);
    }
    if (place.HasMaskCopy()) {
      TilePicture* mask = extraction->Create(Role::kMaskM, place.tile);
      mask->hide();
      mask->SetGeometry(place.x, place.y, place.width, place.height);
      // The map picture has the picture's size.
      mask->SetPictureMirroredLater(place.mask, place.mask_mirror, place.start_x, place.start_y,
                                    place.map_picture.size());
    }
  }
}

std::optional<QString> StackTilePictures(std::span<const StackEntry> order, TileStack& map,
                                         TileStack* extraction) {
  const HeldChanges hold_map(&map);
  const HeldChanges hold_extraction(extraction);
  for (size_t i = 0; i < order.size(); ++i) {
    const StackEntry& entry = order[i];
    if (entry.tile < 0) continue;
    TilePicture* image = map.Find(Role::kImage, entry.tile);
    TilePicture* copy = extraction ? extraction->Find(Role::kImageM, entry.tile) : nullptr;
    if (!image || (extraction && !copy)) return StackingMissingText(static_cast<int>(i), entry);
    map.BringToFront(image);
    if (copy) extraction->BringToFront(copy);
  }
  return std::nullopt;
}

}  // namespace vesk
