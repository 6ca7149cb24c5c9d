// BMP decoding and everything the map does with a decoded picture: mirroring, the key colour and
// its transparency, tiling into a tile's bitmap and painting it tiled. The first five bytes choose
// the mirror, the shifts and the tile's size; the rest is the file.

#include <QImage>
#include <QPainter>

#include "formats/bmp_file.h"
#include "fuzz_input.h"
#include "imagery/imagery.h"

using vesk::fuzz::Check;

// Passes one input through a chain in which each step feeds the next, and Check aborts the process
// when an invariant breaks. A refused or null picture ends the run early with 0. The mirrored
// picture is tiled as it is into one bitmap, and its keyed copy is painted over a transparent one,
// both from the same start offsets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Input input(data, size);
  const vesk::Mirror mirror{input.Flag(), input.Flag()};
  // Spans up to 256 take one byte, so a byte of 200 gives -80 + 200 % 161 = -41.
  const int shift_left = input.Range(-80, 80);
  const int shift_up = input.Range(-80, 80);
  const int width = input.Range(0, 64);
  const int height = input.Range(0, 64);
  const std::string_view bytes = input.Rest();

  QString reason;
  const std::optional<QImage> decoded = vesk::DecodeBmp(bytes, reason);
  if (!decoded) {
    Check(!reason.isEmpty(), "a refusal says why");
    return 0;
  }
  if (decoded->isNull()) return 0;
  const QImage& picture = *decoded;
  Check(picture.format() == QImage::Format_RGB32, "decoded as 24-bit colour");
  // Widened before multiplying, so a huge width and height cannot overflow int.
  Check(static_cast<int64_t>(picture.width()) * picture.height() <= vesk::kMaxBmpPixels,
        "within the size bound");
  const std::optional<QSize> claimed = vesk::BmpSize(bytes);
  Check(claimed && *claimed == picture.size(), "the header's size is the picture's");

  const QImage mirrored = vesk::Mirrored(picture, mirror);
  Check(mirrored.size() == picture.size(), "mirroring keeps the size");
  QImage flipped = picture;
  if (mirror.left_right) vesk::FlipBitmap(flipped, true);
  if (mirror.top_bottom) vesk::FlipBitmap(flipped, false);
  // QImage equality also compares formats, so both sides are brought to RGB32 first.
  Check(flipped.convertToFormat(QImage::Format_RGB32) ==
            mirrored.convertToFormat(QImage::Format_RGB32),
        "FlipBitmap and Mirrored agree");

  vesk::KeyColourTracker keys;
  const QRgb key = keys.Next(mirrored, picture);
  const QImage keyed = vesk::MakeKeyTransparent(mirrored, key);

  const int64_t sx = vesk::TileStart(shift_left, picture.width());
  const int64_t sy = vesk::TileStart(shift_up, picture.height());
  Check(sx <= 0 && sy <= 0, "tiling starts at or before the tile's corner");
  // Either side may be 0, which would make a null QImage that QPainter cannot paint on.
  if (width > 0 && height > 0) {
    QImage tile(width, height, QImage::Format_RGB32);
    tile.fill(Qt::white);
    vesk::TileInto(tile, mirrored, sx, sy);
    QImage painted(width, height, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    // Declared after its image, so it is destroyed first and ends painting while the image still
    // exists.
    QPainter painter(&painted);
    vesk::PaintTiled(painter, QRectF(0, 0, width, height), keyed, sx, sy, width, height);
  }
  return 0;
}
