#pragma once

// How the picture load's plan becomes tile pictures on the maps, and their stacking. The open's
// session places the load's pictures with these for the window, and the snapshot places them the
// same way on a stack of its own.

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "imagery/stacking.h"
#include "imagery/tile_load_plan.h"
#include "imagery/tile_stack.h"

namespace vesk {

// Makes the tile pictures of the placements, in their order: on `map` the tile picture "Image" + n
// at the tile's place and size showing its map picture; when `extraction` is given, there the
// record of the hidden extraction copy "ImageM" + n (the same place, size and picture, with the
// opaque picture and the key colour) and, for an RLE tile whose load completed, of the hidden mask
// copy "MaskM" + n (the mask tiled with the picture's size as step), which TileStack::Copy makes
// when first asked for. `progress`, when given, hears every so many placements which tile has been
// reached.
void PlaceTilePictures(std::span<const TilePlacement> placements, TileStack& map,
                       TileStack* extraction, const std::function<void(int tile)>& progress = {});

// PlaceTilePictures for the map alone, on a stack that keeps only brushes
// (TileStack::KeepBrushesOnly), the placements' pictures handed over one picture at a time: once
// every tile showing a picture has its brush, the placements' references to the picture are gone
// and so is the picture. The pictures and the brushes made from them are never all held at once.
void PlaceTilePicturesHandingOver(std::vector<TilePlacement>& placements, TileStack& map);

// Brings the tile pictures, and the extraction copies (made or recorded) when `extraction` is
// given, to the front in the stacking list's order, so that the last lies on top; entries of tile
// -1 are passed over. Stops at the first entry whose tile pictures cannot be found and returns the
// message to show for it (StackingMissingText); nothing when every entry was found.
std::optional<QString> StackTilePictures(std::span<const StackEntry> order, TileStack& map,
                                         TileStack* extraction);

}  // namespace vesk
