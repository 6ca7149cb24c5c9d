#include "mapview/bmp_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vesk {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // the oldest header: 16-bit width and height
constexpr uint32_t kMinInfoHeaderSize = 40;
constexpr uint32_t kMaxInfoHeaderSize = 124;

// Compression codes whose pixel data has a size fixed by the header.
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;

uint32_t U16(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

struct BmpHeader {
  uint32_t data_offset = 0;
  int64_t width = 0;
  int64_t height = 0;  // absolute value: rows may be stored top-down or bottom-up
  uint32_t bits = 0;
  uint32_t compression = kUncompressed;
};

// Reads the file and information headers; false with a reason when they make no sense.
bool ReadHeader(std::string_view bytes, BmpHeader& header, QString& reason) {
  if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
    reason = QStringLiteral("The file is not a BMP picture.");
    return false;
  }
  header.data_offset = U32(bytes, 10);
  const uint32_t info_size = U32(bytes, 14);
  const bool core = info_size == kCoreHeaderSize;
  if (!core && (info_size < kMinInfoHeaderSize || info_size > kMaxInfoHeaderSize)) {
    reason = QStringLiteral("The BMP header is not valid.");
    return false;
  }
  if (bytes.size() < kFileHeaderSize + info_size) {
    reason = QStringLiteral("The BMP picture is truncated.");
    return false;
  }
  uint32_t planes = 0;
  if (core) {
    header.width = U16(bytes, 18);
    header.height = U16(bytes, 20);
    planes = U16(bytes, 22);
    header.bits = U16(bytes, 24);
  } else {
    header.width = static_cast<int32_t>(U32(bytes, 18));
    header.height = std::llabs(static_cast<int32_t>(U32(bytes, 22)));
    planes = U16(bytes, 26);
    header.bits = U16(bytes, 28);
    header.compression = U32(bytes, 30);
  }
  const uint32_t bits = header.bits;
  const bool known_bits =
      bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  if (header.width < 0 || planes != 1 || !known_bits) {
    reason = QStringLiteral("The BMP header is not valid.");
    return false;
  }
  return true;
}

QString TooLarge(const BmpHeader& header) {
  return QStringLiteral("The BMP picture is too large: %1 \u00d7 %2 pixels.")
      .arg(header.width)
      .arg(header.height);
}

}  // namespace

std::optional<QSize> BmpSize(std::string_view bytes) {
  BmpHeader header;
  QString reason;
  if (!ReadHeader(bytes, header, reason)) return std::nullopt;
  // Widths and heights beyond int are refused by the decoder anyway; clamp for the caller.
  const auto clamp = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT32_MAX)); };
  return QSize(clamp(header.width), clamp(header.height));
}

std::optional<QImage> DecodeBmp(std::string_view bytes, QString& reason) {
  BmpHeader header;
  if (!ReadHeader(bytes, header, reason)) return std::nullopt;
  if (header.width == 0 || header.height == 0) return QImage();
  const int64_t pixels = header.width * header.height;
  if (pixels > kMaxBmpPixels) {
    reason = TooLarge(header);
    return std::nullopt;
  }
  // The decoder seeks to the pixel data before it looks at it; past the end of the bytes that is
  // no picture, and Qt's buffer would complain on the error output.
  if (header.data_offset > bytes.size()) {
    reason = QStringLiteral("The BMP picture is truncated.");
    return std::nullopt;
  }
  const uint32_t c = header.compression;
  if (c == kUncompressed || c == kBitFields || c == kAlphaBitFields) {
    // The decoder keeps the rows it could read and returns no error for the rest, so a short
    // file has to be caught here.
    const int64_t stride = (header.width * header.bits + 31) / 32 * 4;
    if (static_cast<int64_t>(header.data_offset) + stride * header.height >
        static_cast<int64_t>(bytes.size())) {
      reason = QStringLiteral("The BMP picture is truncated.");
      return std::nullopt;
    }
  } else if (!(c == kRle8 && header.bits == 8) && !(c == kRle4 && header.bits == 4)) {
    reason = QStringLiteral("The BMP compression is not supported.");
    return std::nullopt;
  } else {
    const int64_t coded = static_cast<int64_t>(bytes.size() - header.data_offset);
    if (pixels > std::max(kRlePixelFloor, coded * kRlePixelsPerByte)) {
      reason = TooLarge(header);
      return std::nullopt;
    }
  }

  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  reader.setDecideFormatFromContent(false);
  // The bounds above are this program's; Qt's own limit would refuse a picture below them (with a
  // warning on the error output) and leave it looking damaged.
  reader.setAllocationLimit(0);
  QImage image = reader.read();
  if (image.isNull()) {
    reason = QStringLiteral("The BMP picture is damaged.");
    return std::nullopt;
  }
  if (image.format() != QImage::Format_RGB32) image.convertTo(QImage::Format_RGB32);
  return image;
}

}  // namespace vesk
