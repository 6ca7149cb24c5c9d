#include "mapview/tile_placing.h"

namespace vesk {
namespace {

using Role = TilePicture::Role;

// How many placements pass between two progress reports.
constexpr int kProgressStep = 1024;

}  // namespace

void PlaceTilePictures(std::span<const TilePlacement> placements, TileStack& map,
                       TileStack* extraction, const std::function<void(int tile)>& progress) {
  int done = 0;
  for (const TilePlacement& place : placements) {
    if (progress && done++ % kProgressStep == 0) progress(place.tile);
    TilePicture* image = map.Create(Role::kImage, place.tile);
    image->SetGeometry(place.x, place.y, place.width, place.height);
    image->SetPicture(place.map_picture, place.start_x, place.start_y);
    image->SetKey(place.key);
    if (!extraction) continue;
    TilePicture* copy = extraction->Create(Role::kImageM, place.tile);
    copy->SetGeometry(place.x, place.y, place.width, place.height);
    copy->SetPicture(place.map_picture, place.start_x, place.start_y);
    copy->SetOpaque(place.picture, place.key);
    copy->hide();
    if (place.HasMaskCopy()) {
      TilePicture* mask = extraction->Create(Role::kMaskM, place.tile);
      mask->SetGeometry(place.x, place.y, place.width, place.height);
      mask->SetPicture(place.mask, place.start_x, place.start_y, place.picture.size());
      mask->hide();
    }
  }
}

std::optional<QString> StackTilePictures(std::span<const StackEntry> order, TileStack& map,
                                         TileStack* extraction) {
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
