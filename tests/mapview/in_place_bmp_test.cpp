/*
 * Checks InPlaceBmp, which hands out regions of a BMP file, against the same pixels held in
 * memory. Test pictures are written by Qt or byte by byte by HandBmp, then opened and read whole,
 * in part, clipped and scaled down. For files it does not handle, Open gives an empty result
 * instead of throwing. The last test covers ReadBackground, which picks between a decoded picture
 * and an in-place one by size.
 */
#include "mapview/in_place_bmp.h"

#include <gtest/gtest.h>

#include <string>

#include "compose/object_picture.h"
#include "picture_fixtures.h"
#include "platform/errors.h"

namespace vesk::test {
namespace {

// Stores the low byte first, as BMP wants it, whatever the byte order of the machine. The string
// must already reach to `at` + 4, since nothing is appended.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// An uncompressed BMP written by hand: `bits` 24 or 32, rows from the top when `top_down`.
std::string HandBmp(const QImage& image, int bits, bool top_down) {
  // Rows are padded to a multiple of four bytes: 7 pixels of 24 bits are 168 bits, (168 + 31) / 32
  // = 6, times 4 gives 24 bytes, 3 of them padding.
  const int64_t stride = (int64_t{image.width()} * bits + 31) / 32 * 4;
  // The two headers take 14 + 40 = 54 bytes. Everything starts as zero, so the row padding and the
  // header fields not set below, such as the compression (0 for none), need no code.
  std::string bytes(54 + stride * image.height(), '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, 10, 54);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<uint32_t>(image.width()));
  // A negative height marks rows stored from the top; the cast keeps its two's complement bits.
  Put32(bytes, 22, static_cast<uint32_t>(top_down ? -image.height() : image.height()));
  bytes[26] = 1;
  bytes[28] = static_cast<char>(bits);
  for (int y = 0; y < image.height(); ++y) {
    // Without top_down the last row comes first: in a picture of 5 rows, row 0 is stored as row 4.
    const int stored = top_down ? y : image.height() - 1 - y;
    // Computed afresh for each row, which steps over the padding of the one before.
    size_t at = 54 + stride * stored;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      bytes[at++] = static_cast<char>(qBlue(c));
      bytes[at++] = static_cast<char>(qGreen(c));
      bytes[at++] = static_cast<char>(qRed(c));
      if (bits == 32) bytes[at++] = 0;
    }
  }
  return bytes;
}

TEST(InPlaceBmpTest, ReadsRegionsOfEveryRowLayoutAsTheDecoderDoes) {
  const QImage image = DistinctPicture(7, 5, 3);  // 7 pixels: rows padded in 24 bits
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"qt-written 24-bit", BmpBytes(image)},
                        {"24-bit top-down", HandBmp(image, 24, true)},
                        {"32-bit bottom-up", HandBmp(image, 32, false)},
                        {"32-bit top-down", HandBmp(image, 32, true)}};
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round writes the same file name; `picture` ends with its round, so the earlier reader
    // is gone before the file is written again.
    const auto picture = InPlaceBmp::Open(folder.Write("p.bmp", c.bytes));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Size(), image.size());
    EXPECT_EQ(picture->Region(image.rect()), image);
    EXPECT_EQ(picture->Region(QRect(2, 1, 4, 3)), image.copy(2, 1, 4, 3));
    // Clipped to the picture.
    EXPECT_EQ(picture->Region(QRect(-3, 3, 20, 20)), image.copy(0, 3, 7, 2));
    // x = 7 is the first column beyond the picture, so nothing is left after clipping and the
    // image is null.
    EXPECT_TRUE(picture->Region(QRect(7, 0, 2, 2)).isNull());
  }
}

TEST(InPlaceBmpTest, ScalesDownByThePixelUnderEachOutputCentre) {
  const QImage image = DistinctPicture(9, 6);
  TempFolder folder;
  const auto picture = InPlaceBmp::Open(SaveBmp(folder, "p.bmp", image));
  ASSERT_TRUE(picture);
  const QImage third = picture->Region(image.rect(), QSize(3, 2));
  ASSERT_EQ(third.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y) {
    // Each output pixel covers 3 by 3 source pixels; its centre lies at (x + 0.5) * 3 = 3x + 1.5,
    // which is in pixel 3x + 1.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(third.pixel(x, y), image.pixel(3 * x + 1, 3 * y + 1));
  }
  const QImage part = picture->Region(QRect(4, 2, 4, 4), QSize(2, 2));
  // The scale is 2, so the centre of output pixel 1 is 1.5 * 2 = 3 pixels into the region: 4 + 3 =
  // 7 across and 2 + 3 = 5 down.
  EXPECT_EQ(part.pixel(1, 1), image.pixel(7, 5));
}

TEST(InPlaceBmpTest, LeavesOtherFilesToTheDecoder) {
  const QImage image = DistinctPicture(8, 4);
  std::string truncated = BmpBytes(image);
  // The headers stay whole and only the last pixel bytes are missing, so Open has to compare the
  // file's size with what the headers promise.
  truncated.resize(truncated.size() - 3);
  QByteArray indexed;
  {
    QBuffer buffer(&indexed);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Indexed8).save(&buffer, "BMP");
  }
  TempFolder folder;
  EXPECT_FALSE(InPlaceBmp::Open(folder.Write("short.bmp", truncated)));
  EXPECT_FALSE(InPlaceBmp::Open(folder.Write("indexed.bmp", indexed.toStdString())));
  EXPECT_FALSE(InPlaceBmp::Open(folder.Write("text.bmp", "not a picture")));
  EXPECT_FALSE(InPlaceBmp::Open(folder.File("missing.bmp")));
}

TEST(InPlaceBmpTest, BackgroundsAreReadInPlaceOnlyAboveTheirSize) {
  const QImage image = DistinctPicture(6, 4);
  TempFolder folder;
  const QString path = SaveBmp(folder, "map.bmp", image);
  const BackgroundImage small = ReadBackground(path);
  EXPECT_EQ(small.picture, image);
  EXPECT_FALSE(small.in_place);
  // The limit counts pixels: the picture has 24, one more than the 23 given, and is therefore left
  // in the file.
  const BackgroundImage large = ReadBackground(path, 6 * 4 - 1);
  EXPECT_TRUE(large.picture.isNull());
  ASSERT_TRUE(large.in_place);
  EXPECT_EQ(large.Size(), image.size());
  // With nothing but the signature the file suits neither way of reading, and the result is an
  // error, not an empty background.
  EXPECT_THROW(ReadBackground(folder.Write("bad.bmp", "BM")), Error);
}

}  // namespace
}  // namespace vesk::test
