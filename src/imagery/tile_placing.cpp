#include "imagery/tile_placing.h"

#include <algorithm>
#include <vector>

namespace vesk {
namespace {

using Role = TilePicture::Role;

// How many placements pass between two progress reports.
constexpr int kProgressStep = 1024;

// The map's control of a placement: at the tile's place and size, with its key colour; its picture
// comes with ShowTilePicture.
TilePicture* MakeTilePicture(const TilePlacement& place, TileStack& map) {
  TilePicture* image = map.Create(Role::kImage, place.tile);
  image->SetGeometry(place.x, place.y, place.width, place.height);
  image->SetKey(place.key);
  return image;
}

void ShowTilePicture(TilePicture* image, const TilePlacement& place) {
  if (place.map_later) {
    image->SetPictureLater(place.map_picture, place.map_mirror, place.key, place.start_x,
                           place.start_y,
                           place.keys ? std::optional<qint64>((*place.keys)[0]) : std::nullopt);
    return;
  }
  image->SetPicture(place.map_picture, place.start_x, place.start_y, QSize(),
                    place.keys ? std::optional<qint64>((*place.keys)[0]) : std::nullopt);
}

}  // namespace

void PlaceTilePictures(std::span<const TilePlacement> placements, TileStack& map,
                       TileStack* extraction, const std::function<void(int tile)>& progress) {
  // The progress lets the windows repaint; a half-placed map is not worth painting.
  const HeldChanges hold_map(&map);
  const HeldChanges hold_extraction(extraction);
  // The copies stand where the tiles do: their records share the map's places.
  if (extraction) extraction->ReadCopyPlacesFrom(&map);
  int done = 0;
  for (const TilePlacement& place : placements) {
    if (progress && done++ % kProgressStep == 0) progress(place.tile);
    ShowTilePicture(MakeTilePicture(place, map), place);
    if (!extraction) continue;
    TileStack::CopySource copy;
    copy.place = {place.x, place.y, place.width, place.height, place.start_x, place.start_y};
    copy.picture = &place.map_picture;
    copy.opaque = &place.picture;
    copy.opaque_from_key = place.picture.isNull() && !place.map_picture.isNull() && place.key;
    copy.key = place.key;
    copy.picture_later = place.map_later;
    copy.picture_mirror = place.map_mirror;
    copy.has_mask = place.HasMaskCopy();
    if (copy.has_mask) {
      copy.mask = &place.mask;
      copy.mask_mirror = place.mask_mirror;
    }
    copy.keys = place.keys;
    extraction->RecordCopies(place.tile, copy);
  }
}

void PlaceTilePicturesHandingOver(std::vector<TilePlacement>& placements, TileStack& map) {
  const HeldChanges hold_map(&map);
  std::vector<TilePicture*> tile_pictures;
  tile_pictures.reserve(placements.size());
  for (const TilePlacement& place : placements)
    tile_pictures.push_back(MakeTilePicture(place, map));
  // Sorted by picture, each picture's key asked for once.
  std::vector<std::pair<qint64, size_t>> by_picture(placements.size());
  for (size_t i = 0; i < placements.size(); ++i) {
    by_picture[i] = {placements[i].map_picture.cacheKey(), i};
  }
  std::sort(by_picture.begin(), by_picture.end());
  for (const auto& [picture_key, i] : by_picture) {
    TilePlacement& place = placements[i];
    ShowTilePicture(tile_pictures[i], place);
    place.map_picture = QImage();
    place.picture = QImage();
    place.mask = QImage();
  }
}

std::optional<QString> StackTilePictures(std::span<const StackEntry> order, TileStack& map,
                                         TileStack* extraction) {
  const HeldChanges hold_map(&map);
  const HeldChanges hold_extraction(extraction);
  const auto missing = [&](int tile) {
    return !map.Find(Role::kImage, tile) || (extraction && !extraction->HasCopies(tile));
  };
  // Each tile's place among the tiles brought forward, so that they are brought in one pass over
  // the tiles. A tile listed twice is brought forward twice: then one by one, as listed.
  // A list whose tile numbers lie far beyond its length (none that a load makes) goes one by one
  // too, rather than with a list of places for every number up to its largest.
  int32_t last_tile = -1;
  for (const StackEntry& entry : order) last_tile = std::max(last_tile, entry.tile);
  const bool sparse = last_tile >= 0 && static_cast<size_t>(last_tile) > 2 * order.size() + 1024;
  std::vector<int32_t> rank_of_tile(sparse ? 0 : static_cast<size_t>(last_tile + 1), -1);
  int32_t count = 0;
  bool twice = false;
  for (const StackEntry& entry : order) {
    if (entry.tile < 0 || sparse) continue;
    int32_t& rank = rank_of_tile[static_cast<size_t>(entry.tile)];
    twice = twice || rank >= 0;
    rank = count++;
  }
  if (twice || sparse) {
    for (size_t i = 0; i < order.size(); ++i) {
      const StackEntry& entry = order[i];
      if (entry.tile < 0) continue;
      if (missing(entry.tile)) return StackingMissingText(static_cast<int>(i), entry);
      map.BringToFront(map.Find(Role::kImage, entry.tile));
      if (extraction) extraction->BringCopiesToFront(entry.tile);
    }
    return std::nullopt;
  }
  // The first tile in the order whose tile pictures are missing stops the stacking there.
  int32_t stop = count;
  for (size_t tile = 0; tile < rank_of_tile.size(); ++tile) {
    const int32_t rank = rank_of_tile[tile];
    if (rank >= 0 && rank < stop && missing(static_cast<int>(tile))) stop = rank;
  }
  if (stop < count) {
    for (int32_t& rank : rank_of_tile) {
      if (rank >= stop) rank = -1;
    }
  }
  map.BringTilesToFront(rank_of_tile, stop, false);
  if (extraction) extraction->BringTilesToFront(rank_of_tile, stop, true);
  if (stop == count) return std::nullopt;
  int32_t reached = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i].tile < 0) continue;
    if (reached++ == stop) return StackingMissingText(static_cast<int>(i), order[i]);
  }
  return std::nullopt;
}

}  // namespace vesk
