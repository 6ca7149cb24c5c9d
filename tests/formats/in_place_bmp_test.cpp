/*
 * Checks that regions read straight from an uncompressed 24-bit or 32-bit BMP file match the
 * picture it was made from, and that other files are declined or refused. The tests build the
 * bytes with Qt's writer or by hand, write them to a temporary folder and open them under a pixel
 * limit. InPlaceBmp::Open gives an empty result for a file it does not take, while ReadBackground,
 * which picks between a decoded picture and an in-place one, throws an Error. The oversized cases
 * start from a 54-byte header whose fields are overwritten.
 */
#include "formats/in_place_bmp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "compose/object_picture.h"
#include "imagery/picture_fixtures.h"
#include "platform/errors.h"

namespace vesk::test {
namespace {

// Stores the value lowest byte first, as BMP fields are, on any host: 54 becomes the bytes 54, 0,
// 0, 0. The four bytes must already exist in the string.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// An uncompressed BMP written by hand: `bits` 24 or 32, rows from the top when `top_down`.
std::string HandBmp(const QImage& image, int bits, bool top_down) {
  // Rows are padded to a multiple of 4 bytes: 7 pixels of 24 bits are 168 bits, and (168 + 31) /
  // 32 * 4 = 24 bytes, 3 of them padding.
  const int64_t stride = (int64_t{image.width()} * bits + 31) / 32 * 4;
  // The zeros serve as row padding and as the value of each header field not set below, among them
  // the compression field, where 0 means none.
  std::string bytes(54 + stride * image.height(), '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, 10, 54);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<uint32_t>(image.width()));
  Put32(bytes, 22, static_cast<uint32_t>(top_down ? -image.height() : image.height()));
  bytes[26] = 1;
  bytes[28] = static_cast<char>(bits);
  for (int y = 0; y < image.height(); ++y) {
    // With rows from the bottom up, row 0 of 5 is stored as row 4. Computing the start of each row
    // from the stride also steps over the padding.
    const int stored = top_down ? y : image.height() - 1 - y;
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
    const auto picture = InPlaceBmp::Open(folder.Write("p.bmp", c.bytes), kMaxComposePixels);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Size(), image.size());
    EXPECT_EQ(picture->Region(image.rect()), image);
    EXPECT_EQ(picture->Region(QRect(2, 1, 4, 3)), image.copy(2, 1, 4, 3));
    // Clipped to the picture.
    EXPECT_EQ(picture->Region(QRect(-3, 3, 20, 20)), image.copy(0, 3, 7, 2));
    EXPECT_TRUE(picture->Region(QRect(7, 0, 2, 2)).isNull());
  }
}

TEST(InPlaceBmpTest, ScalesDownByThePixelUnderEachOutputCentre) {
  const QImage image = DistinctPicture(9, 6);
  TempFolder folder;
  const auto picture = InPlaceBmp::Open(SaveBmp(folder, "p.bmp", image), kMaxComposePixels);
  ASSERT_TRUE(picture);
  const QImage third = picture->Region(image.rect(), QSize(3, 2));
  ASSERT_EQ(third.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y) {
    // Each output pixel covers 3 × 3 source pixels and its centre lies 1.5 in, which is pixel 1 of
    // the three.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(third.pixel(x, y), image.pixel(3 * x + 1, 3 * y + 1));
  }
  const QImage part = picture->Region(QRect(4, 2, 4, 4), QSize(2, 2));
  // The scale is 2, so the centre of output pixel 1 lies 1.5 * 2 = 3 in from the region's corner:
  // column 4 + 3, row 2 + 3.
  EXPECT_EQ(part.pixel(1, 1), image.pixel(7, 5));
}

TEST(InPlaceBmpTest, LeavesOtherFilesToTheDecoder) {
  const QImage image = DistinctPicture(8, 4);
  std::string truncated = BmpBytes(image);
  // A row of 8 pixels at 24 bits has no padding, so the 3 bytes cut off are pixel data.
  truncated.resize(truncated.size() - 3);
  QByteArray indexed;
  {
    QBuffer buffer(&indexed);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Indexed8).save(&buffer, "BMP");
  }
  TempFolder folder;
  EXPECT_FALSE(InPlaceBmp::Open(folder.Write("short.bmp", truncated), kMaxComposePixels));
  EXPECT_FALSE(
      InPlaceBmp::Open(folder.Write("indexed.bmp", indexed.toStdString()), kMaxComposePixels));
  EXPECT_FALSE(InPlaceBmp::Open(folder.Write("text.bmp", "not a picture"), kMaxComposePixels));
  EXPECT_FALSE(InPlaceBmp::Open(folder.File("missing.bmp"), kMaxComposePixels));
}

// A header alone may claim any size: 1.6 billion pixels square at 32 bits passes the 64-bit range
// when its rows are measured, and no such picture may be read in place or at all.
TEST(InPlaceBmpTest, RefusesHeadersBeyondTheLimitsWithoutPixels) {
  const QImage one = DistinctPicture(1, 1);
  struct Case {
    const char* name;
    uint32_t width;
    uint32_t height;
    int bits;
  };
  // In the first case 1.6e9 rows of 6.4e9 bytes make 1.024e19, above the signed 64-bit maximum of
  // about 9.22e18. The last case is 2^30 + 32768 pixels.
  const Case cases[] = {
      {"square bomb of 32 bits", 1600000000u, 1600000000u, 32},
      {"widest 24 bits", 0x7fffffffu, 0x7fffffffu, 24},
      {"top-down bomb", 1600000000u, static_cast<uint32_t>(-1600000000), 32},
      {"just over the limit", 32769u, 32768u, 24},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = HandBmp(one, c.bits, false).substr(0, 54);
    Put32(bytes, 18, c.width);
    Put32(bytes, 22, c.height);
    const QString path = folder.Write("bomb.bmp", bytes);
    EXPECT_FALSE(InPlaceBmp::Open(path, kMaxComposePixels));
    try {
      // With 0 as the largest size to decode, the in-place way is tried for any picture. The file
      // also lacks its pixels, yet the message must speak of the size.
      ReadBackground(path, 0);
      ADD_FAILURE() << "accepted";
    } catch (const Error& error) {
      EXPECT_TRUE(error.Text().contains(QStringLiteral("too large"))) << error.Text().toStdString();
    }
  }
}

// Pictures beyond the decoder's reach are too large, not damaged; a picture too large for any
// action is refused from its header, before a byte of its pixels is read.
TEST(InPlaceBmpTest, PicturesBeyondTheDecoderAreTooLargeAndRefusedFromTheHeader) {
  TempFolder folder;
  // 20000 × 20000 in runs of eight bits: 3 MB of codes.
  std::string rle = HandBmp(DistinctPicture(1, 1), 24, false).substr(0, 54);
  Put32(rle, 10, 54 + 1024);
  Put32(rle, 18, 20000);
  Put32(rle, 22, 20000);
  rle[28] = 8;
  Put32(rle, 30, 1);  // RLE8
  rle += std::string(1024, '\x40');
  std::string row;
  // A pair is a run length and a palette index: 250 pixels of colour 7. With the row end, 80 pairs
  // make 162 bytes a row.
  for (int left = 20000; left > 0; left -= 250) row += std::string{'\xfa', '\x07'};
  // Braces keep the zero bytes, at which a plain literal would end. The pair 0, 0 ends a row; 0, 1
  // further down ends the picture.
  row += std::string{'\0', '\0'};
  for (int y = 0; y < 20000; ++y) rle += row;
  rle += std::string{'\0', '\1'};
  Put32(rle, 2, static_cast<uint32_t>(rle.size()));
  try {
    ReadBackground(folder.Write("rle.bmp", rle));
    ADD_FAILURE() << "accepted";
  } catch (const Error& error) {
    EXPECT_TRUE(error.Text().contains(QStringLiteral("too large to decode: 20000 \u00d7 20000")))
        << error.Text().toStdString();
  }

  // A tile picture of 20000 × 20000 at 24 bits: 1.2 GB that are never read (the file is sparse).
  std::string head = HandBmp(DistinctPicture(1, 1), 24, false).substr(0, 54);
  Put32(head, 18, 20000);
  Put32(head, 22, 20000);
  const QString big = folder.Write("big.bmp", head);
  // Stretched to the length its header calls for, the file cannot be refused for being too short.
  ASSERT_TRUE(QFile::resize(big, 54 + int64_t{60000} * 20000));
  QString reason;
  EXPECT_FALSE(ReadBmpBytes(big, kMaxBmpPixels, reason));
  EXPECT_EQ(reason, QStringLiteral("The BMP picture is too large: 20000 \u00d7 20000 pixels."));
}

TEST(InPlaceBmpTest, BackgroundsAreReadInPlaceOnlyAboveTheirSize) {
  const QImage image = DistinctPicture(6, 4);
  TempFolder folder;
  const QString path = SaveBmp(folder, "map.bmp", image);
  const BackgroundImage small = ReadBackground(path);
  EXPECT_EQ(small.picture, image);
  EXPECT_FALSE(small.in_place);
  // The second argument is the largest pixel count still decoded. 23 is one less than the 24
  // pixels here, so the picture stays in the file and only in_place is set.
  const BackgroundImage large = ReadBackground(path, 6 * 4 - 1);
  EXPECT_TRUE(large.picture.isNull());
  ASSERT_TRUE(large.in_place);
  EXPECT_EQ(large.Size(), image.size());
  EXPECT_THROW(ReadBackground(folder.Write("bad.bmp", "BM")), Error);
}

}  // namespace
}  // namespace vesk::test
