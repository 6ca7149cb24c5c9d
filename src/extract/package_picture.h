#pragma once

// The picture of an object package: the shown extraction copies cut from the map, over a fill
// colour, saved as a 32-bit BMP file.

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "imagery/tile_load_plan.h"

namespace vesk {

// What the extraction reads of one shown extraction copy "ImageM" + tile and its mask copy
// "MaskM" + tile. The copy's bitmap is `picture` tiled across width x height from
// (start_x, start_y) with the picture's size as step; the mask copy's bitmap is `mask` tiled from
// the same start with the same step (the picture's size, not the mask's).
struct ExtractionCopy {
  int32_t tile = 0;
  int32_t x = 0;  // map coordinates of the top-left corner
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int64_t start_x = 0;
  int64_t start_y = 0;
  QImage picture;              // mirrored and opaque; null when the copy shows no picture
  bool has_mask_copy = false;  // an RLE tile: the view holds "MaskM" + tile
  QImage mask;                 // mirrored; a null mask draws nothing into the mask copy
};

// The copy the picture load made for a tile.
ExtractionCopy ExtractionCopyOf(const TilePlacement& placement);

// A rectangle in map coordinates, right and bottom exclusive.
struct PackageBounds {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

// The smallest rectangle that holds every copy of positive width and height: the smallest left and
// top edges, the largest right (x + width) and bottom (y + height) edges. None when no copy has a
// positive size; such copies show nothing and take no part in the package picture.
std::optional<PackageBounds> PackagePictureBounds(std::span<const ExtractionCopy> copies);

// The largest package picture file, header included: 2^31 - 1 bytes, so that every size field of
// the BMP header is a valid signed 32-bit number and the picture's memory stays within reach of
// an editor (at four bytes a pixel, about 23,000 pixels a side).
inline constexpr int64_t kMaxPackagePictureFileBytes = (int64_t{1} << 31) - 1;

// The size of the BMP file of a picture of these bounds (54 header bytes and four bytes a pixel),
// or nothing when it would be larger than kMaxPackagePictureFileBytes.
std::optional<int64_t> PackagePictureFileBytes(const PackageBounds& bounds);

// The package picture as the bytes of a BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER (40 bytes),
// 32 bits a pixel, BI_RGB, rows bottom-up, the fourth byte of every pixel 0. Its pixel (0, 0) is
// the map point (left, top). Every pixel starts as `fill`; then each copy in the given order writes
// its pixel (x, y) over whatever lies there, unless
// - the copy has no picture, or no draw of its picture reaches (x, y): the copy shows nothing
// there;
// - it has a mask copy whose pixel (x, y) is black (red, green and blue 0). The mask copy's bitmap
//   is black wherever no draw of its mask reaches (a mask smaller than its picture leaves such
//   gaps), as the shown mask copy is, so those pixels are left out too.
// Pixels are computed from the shared pictures, one lookup each; no copy's bitmap is made.
// The bytes go to `sink` in file order, the headers first and then bands of whole rows of about
// `band_bytes` (at least one row), so that the whole picture is never held in memory.
// `bounds` must have a size that PackagePictureFileBytes accepts (std::length_error otherwise).
void RenderPackageBmp(std::span<const ExtractionCopy> copies, const PackageBounds& bounds,
                      QRgb fill, const std::function<void(std::string_view bytes)>& sink,
                      int64_t band_bytes = int64_t{4} << 20);

// The same bytes in one string.
std::string RenderPackageBmp(std::span<const ExtractionCopy> copies, const PackageBounds& bounds,
                             QRgb fill);

// Renders the package picture into the file `path`, atomically. Throws the create error of `path`
// when the file cannot be written, std::length_error for bounds PackagePictureFileBytes refuses.
void SavePackagePicture(const QString& path, std::span<const ExtractionCopy> copies,
                        const PackageBounds& bounds, QRgb fill);

}  // namespace vesk
