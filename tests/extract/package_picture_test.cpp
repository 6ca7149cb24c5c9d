// The package picture: its bounding box, its pixels on small pictures and its BMP bytes.

#include "extract/package_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <string>
#include <vector>

#include "imagery/imagery.h"
#include "imagery/picture_fixtures.h"

namespace vesk {
namespace {

using test::DistinctPicture;
using test::MaskWithBlack;

// Checks the package picture in three stages: the box around the copies, the size limit on the
// file, and the rendered BMP. Most pixel tests go through RenderAll, which computes the box,
// renders and decodes the bytes again, then compares with values worked out separately from the
// source pictures and masks. Others pass their own bounds or read the raw bytes, to pin clipping,
// the header layout and output in bands. Colours are compared without their alpha byte.
constexpr QRgb kFill = 0xFF102030u;

// Size is given apart from the picture, so a copy may be larger than its picture and tile it, or
// have no picture at all. The start values place the first tile relative to the copy's corner:
// with -1, column 0 shows picture column 1.
ExtractionCopy Copy(int32_t x, int32_t y, int32_t w, int32_t h, QImage picture = QImage(),
                    int64_t sx = 0, int64_t sy = 0) {
  ExtractionCopy copy;
  copy.x = x;
  copy.y = y;
  copy.width = w;
  copy.height = h;
  copy.start_x = sx;
  copy.start_y = sy;
  copy.picture = std::move(picture);
  return copy;
}

// The flag is set even for a null mask, which lets a test build a copy that claims a mask but has
// none.
ExtractionCopy WithMask(ExtractionCopy copy, QImage mask) {
  copy.has_mask_copy = true;
  copy.mask = std::move(mask);
  return copy;
}

// Bytes that are no valid BMP give a null image, so callers assert the size before they read
// pixels.
QImage Decode(const std::string& bytes) {
  return QImage::fromData(QByteArray::fromStdString(bytes), "BMP");
}

// No box means no picture, returned as a null image. Pixel (0, 0) of the result is the left top
// corner of the box, not the map's origin.
QImage RenderAll(const std::vector<ExtractionCopy>& copies, QRgb fill = kFill) {
  const std::optional<PackageBounds> bounds = PackagePictureBounds(copies);
  if (!bounds) return QImage();
  return Decode(RenderPackageBmp(copies, *bounds, fill));
}

// The file stores a zero fourth byte while the source colours carry full alpha, so only red, green
// and blue can be compared.
QRgb Rgb(QRgb colour) { return colour & RGB_MASK; }

// Reads without a range check, so the length of the bytes must be asserted first.
uint32_t U32(const std::string& b, size_t at) { return qFromLittleEndian<quint32>(b.data() + at); }
uint16_t U16(const std::string& b, size_t at) { return qFromLittleEndian<quint16>(b.data() + at); }

TEST(PackagePictureBoundsTest, SmallestRectangleHoldingEveryCopy) {
  struct Case {
    std::vector<ExtractionCopy> copies;
    std::optional<PackageBounds> bounds;
  };
  const Case cases[] = {
      // Two copies at (100, 50) 64 x 32 and (150, 70) 40 x 40: 90 x 60 from (100, 50).
      {{Copy(100, 50, 64, 32), Copy(150, 70, 40, 40)}, PackageBounds{100, 50, 190, 110}},
      // The copy with the largest left edge is not the one reaching furthest right.
      {{Copy(0, 0, 100, 10), Copy(50, 20, 10, 10)}, PackageBounds{0, 0, 100, 30}},
      {{Copy(-20, -30, 5, 5), Copy(10, 10, 1, 1)}, PackageBounds{-20, -30, 11, 11}},
      // Copies of no size show nothing and take no part.
      {{Copy(-500, -500, 0, 10), Copy(5, 6, 2, 3), Copy(900, 900, 10, -1)},
       PackageBounds{5, 6, 7, 9}},
      {{Copy(1, 1, 0, 0), Copy(2, 2, -4, 4)}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<PackageBounds> bounds = PackagePictureBounds(c.copies);
    // Must stop the test on a mismatch, because the lines below dereference both values.
    ASSERT_EQ(bounds.has_value(), c.bounds.has_value());
    if (!bounds) continue;
    EXPECT_EQ(bounds->left, c.bounds->left);
    EXPECT_EQ(bounds->top, c.bounds->top);
    EXPECT_EQ(bounds->right, c.bounds->right);
    EXPECT_EQ(bounds->bottom, c.bounds->bottom);
  }
  const std::optional<PackageBounds> example =
      PackagePictureBounds(std::vector{Copy(100, 50, 64, 32), Copy(150, 70, 40, 40)});
  EXPECT_EQ(example->Width(), 90);
  EXPECT_EQ(example->Height(), 60);
}

TEST(PackagePictureBoundsTest, FileSizeIsCappedBelowTwoGigabytes) {
  EXPECT_EQ(PackagePictureFileBytes({0, 0, 90, 60}), 54 + 90 * 60 * 4);
  // 23170 squared times 4, plus 54, is 2147395654, just under 2147483648. One pixel more on each
  // side gives 2147580964 bytes of pixels alone.
  EXPECT_EQ(PackagePictureFileBytes({0, 0, 23170, 23170}), 54 + int64_t{23170} * 23170 * 4);
  EXPECT_EQ(PackagePictureFileBytes({0, 0, 23171, 23171}), std::nullopt);
  // 2^29 rows of four bytes are exactly 2^31 bytes before the headers, so a narrow picture meets
  // the same cap.
  EXPECT_EQ(PackagePictureFileBytes({0, 0, 1, (int64_t{1} << 29)}), std::nullopt);
  // Sizes whose product overflows 64 bits are refused, not wrapped.
  EXPECT_EQ(PackagePictureFileBytes({-(int64_t{1} << 40), 0, int64_t{1} << 40, int64_t{1} << 40}),
            std::nullopt);
  // An empty box is refused too, not reported as a file of 54 header bytes.
  EXPECT_EQ(PackagePictureFileBytes({0, 0, 0, 5}), std::nullopt);
}

TEST(PackagePictureTest, BmpIs32BitsBottomUpAndReadsBack) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(1, 2, 3));
  picture.setPixel(1, 0, qRgb(4, 5, 6));
  picture.setPixel(2, 0, qRgb(7, 8, 9));
  picture.setPixel(0, 1, qRgb(10, 11, 12));
  picture.setPixel(1, 1, qRgb(13, 14, 15));
  picture.setPixel(2, 1, qRgb(16, 17, 18));
  // The copy lies away from the origin, so the bytes also show that the box's corner is
  // subtracted.
  const std::vector copies = {Copy(7, 9, 3, 2, picture)};
  const std::string bytes = RenderPackageBmp(copies, *PackagePictureBounds(copies), kFill);

  ASSERT_EQ(bytes.size(), 54u + 3 * 2 * 4);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(U32(bytes, 2), bytes.size());  // file size
  EXPECT_EQ(U32(bytes, 6), 0u);
  EXPECT_EQ(U32(bytes, 10), 54u);  // pixel data offset
  EXPECT_EQ(U32(bytes, 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(static_cast<int32_t>(U32(bytes, 18)), 3);
  EXPECT_EQ(static_cast<int32_t>(U32(bytes, 22)), 2);  // positive: bottom-up
  EXPECT_EQ(U16(bytes, 26), 1);
  EXPECT_EQ(U16(bytes, 28), 32);
  EXPECT_EQ(U32(bytes, 30), 0u);  // BI_RGB
  // Pixel bytes only, 3 * 2 * 4. Rows of 32-bit pixels are already multiples of four bytes, so
  // there is no padding.
  EXPECT_EQ(U32(bytes, 34), 24u);
  // The bottom row first, each pixel blue, green, red and a zero byte.
  EXPECT_EQ(bytes.substr(54, 12), std::string("\x0C\x0B\x0A\0\x0F\x0E\x0D\0\x12\x11\x10\0", 12));
  EXPECT_EQ(bytes.substr(66, 12), std::string("\x03\x02\x01\0\x06\x05\x04\0\x09\x08\x07\0", 12));

  const QImage read = Decode(bytes);
  ASSERT_EQ(read.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Rgb(read.pixel(x, y)), Rgb(picture.pixel(x, y)));
  }
}

TEST(PackagePictureTest, OpaqueCopyCoversItsRectangleAndTheRestIsFill) {
  const QImage picture = DistinctPicture(4, 4);
  // The box runs from (10, 10) to (17, 14). Columns 4 and 5 belong to no copy, and the second copy
  // shows a single pixel at (6, 2).
  const QImage read = RenderAll({Copy(10, 10, 4, 4, picture), Copy(16, 12, 1, 1, picture)});
  ASSERT_EQ(read.size(), QSize(7, 4));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 7; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const QRgb expected = x < 4                ? picture.pixel(x, y)
                            : (x == 6 && y == 2) ? picture.pixel(0, 0)
                                                 : kFill;
      EXPECT_EQ(Rgb(read.pixel(x, y)), Rgb(expected));
    }
  }
}

TEST(PackagePictureTest, BlackMaskPixelsLeaveTheFillOrTheEarlierCopy) {
  const QImage under = DistinctPicture(4, 4, 1);
  const QImage over = DistinctPicture(4, 4, 2);
  const QImage mask = MaskWithBlack(4, 4, {{0, 0}, {3, 1}, {2, 3}});
  // The masked copy lies half over the first copy and half over the fill.
  const QImage read = RenderAll({Copy(0, 0, 4, 4, under), WithMask(Copy(2, 0, 4, 4, over), mask)});
  ASSERT_EQ(read.size(), QSize(6, 4));
  // Restates the rule for one pixel: the upper copy wins where its mask is not black, otherwise
  // whatever lay there before stays. The test of mx comes first because the mask has no pixel left
  // of its copy.
  const auto expected = [&](int x, int y) -> QRgb {
    const int mx = x - 2;
    if (mx >= 0 && qRed(mask.pixel(mx, y)) != 0) return over.pixel(mx, y);
    return x < 4 ? under.pixel(x, y) : kFill;
  };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(Rgb(read.pixel(x, y)), Rgb(expected(x, y)));
    }
  }
  EXPECT_EQ(Rgb(read.pixel(2, 0)), Rgb(under.pixel(2, 0)));  // mask (0, 0) black over a copy
  EXPECT_EQ(Rgb(read.pixel(5, 1)), Rgb(kFill));              // mask (3, 1) black over the fill
}

// The copy's and the mask copy's bitmaps as the map's controls hold them: black, the picture (or
// the mask, with the picture's size as step) tiled in.
QImage TiledBitmap(const ExtractionCopy& copy, const QImage& stamp) {
  QImage bitmap(copy.width, copy.height, QImage::Format_RGB32);
  bitmap.fill(Qt::black);
  TileInto(bitmap, stamp, copy.start_x, copy.start_y, copy.picture.width(), copy.picture.height());
  return bitmap;
}

TEST(PackagePictureTest, TiledCopiesMatchTheTilingOfTheirBitmaps) {
  const QImage picture = DistinctPicture(4, 4, 3);
  struct Case {
    const char* name;
    ExtractionCopy copy;
  };
  const Case cases[] = {
      {"opaque, shifted", Copy(0, 0, 11, 9, picture, -1, -3)},
      {"mask as large as the picture",
       WithMask(Copy(0, 0, 10, 7, picture, -2, -1), MaskWithBlack(4, 4, {{1, 1}, {0, 3}}))},
      // A mask smaller than its picture leaves gaps that its bitmap keeps black.
      {"small mask", WithMask(Copy(0, 0, 10, 7, picture, -1, -3), MaskWithBlack(3, 2, {{2, 0}}))},
      // A larger one overlaps the next draw, which wins.
      {"large mask", WithMask(Copy(0, 0, 10, 9, picture, 0, -2),
                              MaskWithBlack(6, 5, {{0, 0}, {4, 1}, {5, 4}, {1, 4}}))},
      {"start far left",
       WithMask(Copy(0, 0, 9, 9, picture, -4001, -77), MaskWithBlack(4, 4, {{3, 3}, {0, 2}}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage read = RenderAll({c.copy});
    ASSERT_EQ(read.size(), QSize(c.copy.width, c.copy.height));
    const QImage bitmap = TiledBitmap(c.copy, picture);
    const QImage mask = c.copy.has_mask_copy ? TiledBitmap(c.copy, c.copy.mask) : QImage();
    for (int y = 0; y < read.height(); ++y) {
      for (int x = 0; x < read.width(); ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        // Black in the mask's bitmap hides the pixel whether it comes from the mask itself or from
        // a gap between its tiles.
        const bool hidden = !mask.isNull() && Rgb(mask.pixel(x, y)) == 0;
        EXPECT_EQ(Rgb(read.pixel(x, y)), hidden ? Rgb(kFill) : Rgb(bitmap.pixel(x, y)));
      }
    }
  }
}

TEST(PackagePictureTest, BandsOfAnyHeightGiveTheSameBytes) {
  const QImage picture = DistinctPicture(4, 4, 5);
  const std::vector copies = {
      Copy(0, 0, 9, 7, picture, -1, -2),
      WithMask(Copy(3, 2, 6, 9, DistinctPicture(4, 4, 6), -3, 0), MaskWithBlack(3, 5, {{1, 1}})),
      Copy(5, 10, 2, 1, picture),
  };
  const PackageBounds bounds = *PackagePictureBounds(copies);
  const std::string whole = RenderPackageBmp(copies, bounds, kFill);
  ASSERT_EQ(bounds.Height(), 11);
  // The headers, then 11 bands of one row, 4 of three rows (the top one shorter), 2 of ten.
  const std::pair<int64_t, int> cases[] = {{1, 12}, {3 * 9 * 4, 5}, {10 * 9 * 4, 3}};
  for (const auto& [band_bytes, expected_parts] : cases) {
    SCOPED_TRACE(band_bytes);
    std::string banded;
    int parts = 0;
    // Parts are joined in the order they arrive, so equal bytes also prove that the headers come
    // first and the bands run from the bottom row up.
    RenderPackageBmp(
        copies, bounds, kFill,
        [&](std::string_view part) {
          banded += part;
          ++parts;
        },
        band_bytes);
    EXPECT_EQ(banded, whole);
    EXPECT_EQ(parts, expected_parts);
  }
}

TEST(PackagePictureTest, CopiesWithoutPicturesOrMasksWriteNothingButCountInTheBox) {
  const QImage picture = DistinctPicture(4, 4);
  // A copy marked as masked but without a mask image is left out, not drawn as opaque. Both copies
  // still widen the box to 8 by 4.
  ExtractionCopy no_mask = WithMask(Copy(4, 0, 4, 4, picture), QImage());
  const QImage read = RenderAll({Copy(0, 0, 4, 4), no_mask});
  ASSERT_EQ(read.size(), QSize(8, 4));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Rgb(read.pixel(x, y)), Rgb(kFill));
  }
}

TEST(PackagePictureTest, CopiesOutsideTheGivenBoundsAreCutOff) {
  const QImage picture = DistinctPicture(4, 4);
  const std::vector copies = {Copy(-2, -1, 4, 4, picture)};
  // The bounds are given by hand and cut the copy at the left and top. Picture pixel (2, 1) lands
  // at (0, 0), and the copy ends before column 2, which keeps the fill.
  const QImage read = Decode(RenderPackageBmp(copies, PackageBounds{0, 0, 3, 3}, kFill));
  ASSERT_EQ(read.size(), QSize(3, 3));
  EXPECT_EQ(Rgb(read.pixel(0, 0)), Rgb(picture.pixel(2, 1)));
  EXPECT_EQ(Rgb(read.pixel(1, 2)), Rgb(picture.pixel(3, 3)));
  EXPECT_EQ(Rgb(read.pixel(2, 2)), Rgb(kFill));
  EXPECT_THROW(RenderPackageBmp(copies, PackageBounds{0, 0, 0, 3}, kFill), std::length_error);
}

}  // namespace
}  // namespace vesk
