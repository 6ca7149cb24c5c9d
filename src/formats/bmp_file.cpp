#include "formats/bmp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/file_access.h"
#include "platform/native_files.h"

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
  uint32_t info_size = 0;
  int64_t width = 0;
  int64_t height = 0;  // absolute value: rows may be stored top-down or bottom-up
  uint32_t bits = 0;
  uint32_t compression = kUncompressed;
  bool top_down = false;  // a negative height in the file
};

// Reads the file and information headers; false with a reason when they make no sense.
bool ReadHeader(std::string_view bytes, BmpHeader& header, QString& reason) {
  if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
    reason = QStringLiteral("The file is not a BMP picture.");
    return false;
  }
  header.data_offset = U32(bytes, 10);
  const uint32_t info_size = U32(bytes, 14);
  header.info_size = info_size;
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
    const int32_t signed_height = static_cast<int32_t>(U32(bytes, 22));
    header.height = std::llabs(signed_height);
    header.top_down = signed_height < 0;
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

// a * b + c, or nothing when it passes the 64-bit range: a header's sizes are up to 32 bits each,
// so a product of three of them does not fit.
std::optional<int64_t> MulAdd(int64_t a, int64_t b, int64_t c) {
  int64_t product = 0;
  int64_t sum = 0;
  if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum)) {
    return std::nullopt;
  }
  return sum;
}

// The bytes of one stored row, padding included.
std::optional<int64_t> RowStride(const BmpHeader& header) {
  const std::optional<int64_t> bits = MulAdd(header.width, header.bits, 31);
  if (!bits) return std::nullopt;
  return *bits / 32 * 4;
}

// Whether the rows of an uncompressed picture end within `file_size` bytes.
bool RowsFit(const BmpHeader& header, int64_t file_size) {
  const std::optional<int64_t> stride = RowStride(header);
  if (!stride) return false;
  const std::optional<int64_t> end = MulAdd(*stride, header.height, header.data_offset);
  return end && *end <= file_size;
}

QString TooLarge(const BmpHeader& header) {
  return QStringLiteral("The BMP picture is too large: %1 \u00d7 %2 pixels.")
      .arg(header.width)
      .arg(header.height);
}

// Checks what the header promises against the file's size and the pixel limit. `head` holds at
// least the file's first bytes up to the end of its information header, `file_size` is the whole
// file's.
bool CheckBmp(std::string_view head, int64_t file_size, int64_t max_pixels, BmpHeader& header,
              QString& reason) {
  if (!ReadHeader(head, header, reason)) return false;
  const std::optional<int64_t> pixels = MulAdd(header.width, header.height, 0);
  if (!pixels || *pixels > max_pixels) {
    reason = TooLarge(header);
    return false;
  }
  if (*pixels == 0) return true;
  // The decoder seeks to the pixel data before it looks at it; past the end of the file that is
  // no picture, and Qt's buffer would complain on the error output.
  if (static_cast<int64_t>(header.data_offset) > file_size) {
    reason = QStringLiteral("The BMP picture is truncated.");
    return false;
  }
  const uint32_t c = header.compression;
  if (c == kUncompressed || c == kBitFields || c == kAlphaBitFields) {
    // The decoder keeps the rows it could read and returns no error for the rest, so a short
    // file has to be caught here.
    if (!RowsFit(header, file_size)) {
      reason = QStringLiteral("The BMP picture is truncated.");
      return false;
    }
  } else if (!(c == kRle8 && header.bits == 8) && !(c == kRle4 && header.bits == 4)) {
    reason = QStringLiteral("The BMP compression is not supported.");
    return false;
  } else if (*pixels >
             std::max(kRlePixelFloor, (file_size - header.data_offset) * kRlePixelsPerByte)) {
    // A few bytes of run-length codes may not claim gigabytes of pixels.
    reason = TooLarge(header);
    return false;
  }
  return true;
}

// Decodes the pixels of a checked BMP from `device` into Format_RGB32.
std::optional<QImage> DecodeChecked(QIODevice& device, const BmpHeader& header, QString& reason) {
  if (header.width == 0 || header.height == 0) return QImage();
  if (header.width * header.height > kMaxDecodedBmpPixels) {
    // Not damaged: Qt's decoder takes no more pixels than this, whatever our own limit allows.
    reason = QStringLiteral(
                 "The BMP picture is too large to decode: %1 \u00d7 %2 pixels; only an "
                 "uncompressed picture of 24 or 32 bits may have more than %3 \u00d7 %3.")
                 .arg(header.width)
                 .arg(header.height)
                 .arg(kMaxDecodedBmpSide);
    return std::nullopt;
  }
  QImageReader reader(&device, "bmp");
  reader.setDecideFormatFromContent(false);
  // The pixel limit has been checked already; Qt's own default limit is lower than ours. The
  // limit is the whole program's, not the reader's: it is raised for this picture only, or every
  // picture read later anywhere (a sketch, an object's picture) would meet this picture's size.
  const int64_t megabytes = header.width * header.height * 4 / (1024 * 1024) + 1;
  const int program_limit = QImageReader::allocationLimit();
  const int needed = static_cast<int>(std::min<int64_t>(megabytes, INT32_MAX));
  if (program_limit != 0) QImageReader::setAllocationLimit(std::max(program_limit, needed));
  QImage image = reader.read();
  QImageReader::setAllocationLimit(program_limit);
  if (image.isNull()) {
    reason = QStringLiteral("The BMP picture is damaged.");
    return std::nullopt;
  }
  if (image.format() != QImage::Format_RGB32) image.convertTo(QImage::Format_RGB32);
  return image;
}

// Uncompressed 24-bit pictures with the common header, by far the most frequent, are read here
// directly: the pixels the general decoder gives, without its setup for each file, which costs
// more than the conversion of a small picture.
bool IsCommon24Bit(const BmpHeader& header) {
  return header.compression == kUncompressed && header.bits == 24 &&
         header.info_size == kMinInfoHeaderSize &&
         header.data_offset >= kFileHeaderSize + kMinInfoHeaderSize && header.width != 0 &&
         header.height != 0;
}

// Calls `row(y, in)` with each row y of a checked common 24-bit picture, `in` its first pixel's
// bytes (blue, green, red); stops at the first row for which it returns false.
template <typename Row>
bool ForEachCommon24BitRow(std::string_view bytes, const BmpHeader& header, Row row) {
  const int height = static_cast<int>(header.height);
  // The size of the rows was checked against the file's.
  const int64_t stride = (header.width * 24 + 31) / 32 * 4;
  const auto* pixels = reinterpret_cast<const unsigned char*>(bytes.data()) + header.data_offset;
  for (int y = 0; y < height; ++y) {
    if (!row(y, pixels + stride * (header.top_down ? y : height - 1 - y))) return false;
  }
  return true;
}

std::optional<QImage> DecodeCommon24Bit(std::string_view bytes, const BmpHeader& header) {
  if (!IsCommon24Bit(header)) return std::nullopt;
  const int width = static_cast<int>(header.width);
  QImage image(width, static_cast<int>(header.height), QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  ForEachCommon24BitRow(bytes, header, [&](int y, const unsigned char* in) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
    return true;
  });
  return image;
}

}  // namespace

std::optional<QImage> DecodeBmp(std::string_view bytes, QString& reason) {
  BmpHeader header;
  if (!CheckBmp(bytes, static_cast<int64_t>(bytes.size()), kMaxBmpPixels, header, reason)) {
    return std::nullopt;
  }
  if (std::optional<QImage> image = DecodeCommon24Bit(bytes, header)) return image;
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return DecodeChecked(buffer, header, reason);
}

bool BmpHasPixelsOf(std::string_view bytes, const QImage& picture) {
  BmpHeader header;
  QString reason;
  if (!CheckBmp(bytes, static_cast<int64_t>(bytes.size()), kMaxBmpPixels, header, reason) ||
      !IsCommon24Bit(header) || picture.format() != QImage::Format_RGB32 ||
      picture.width() != header.width || picture.height() != header.height) {
    return false;
  }
  const int width = picture.width();
  return ForEachCommon24BitRow(bytes, header, [&](int y, const unsigned char* in) {
    const auto* have = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < width; ++x, in += 3) {
      if ((have[x] & RGB_MASK) != (qRgb(in[2], in[1], in[0]) & RGB_MASK)) return false;
    }
    return true;
  });
}

std::optional<BmpRowLayout> UncompressedRowLayout(std::string_view head, int64_t file_size,
                                                  int64_t max_pixels, QString* reason) {
  BmpHeader header;
  QString why;
  if (!ReadHeader(head, header, why) || header.compression != kUncompressed ||
      (header.bits != 24 && header.bits != 32) || header.width == 0 || header.height == 0 ||
      header.width > INT32_MAX || header.height > INT32_MAX) {
    return std::nullopt;
  }
  // The same limits as the decoder's: a header may claim any size, the file need not hold it.
  if (!CheckBmp(head, file_size, max_pixels, header, why)) {
    if (reason) *reason = why;
    return std::nullopt;
  }
  BmpRowLayout layout;
  layout.width = static_cast<int>(header.width);
  layout.height = static_cast<int>(header.height);
  layout.bytes_per_pixel = static_cast<int>(header.bits / 8);
  layout.data_offset = header.data_offset;
  layout.stride = *RowStride(header);  // CheckBmp found the rows inside the file
  layout.top_down = header.top_down;
  return layout;
}

std::optional<QSize> BmpSize(std::string_view bytes) {
  BmpHeader header;
  QString reason;
  if (!ReadHeader(bytes, header, reason)) return std::nullopt;
  // Widths and heights beyond int are refused by the decoder anyway; clamp for the caller.
  const auto clamp = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT32_MAX)); };
  return QSize(clamp(header.width), clamp(header.height));
}

namespace {

// Whether `head` begins with a header that claims more than `max_pixels` (given in `header`).
bool ClaimsMoreThan(std::string_view head, int64_t max_pixels, BmpHeader& header) {
  QString reason;
  if (!ReadHeader(head, header, reason)) return false;
  const std::optional<int64_t> pixels = MulAdd(header.width, header.height, 0);
  return !pixels || *pixels > max_pixels;
}

// Opens a BMP file and gives its first bytes, up to the end of the largest information header.
std::optional<std::string_view> OpenWithHead(QFile& file, const QString& path, QByteArray& head,
                                             QString& reason) {
  if (!OpenRegularFile(file, path, reason)) return std::nullopt;
  head = file.peek(static_cast<qint64>(kFileHeaderSize + kMaxInfoHeaderSize));
  return std::string_view(head.constData(), static_cast<size_t>(head.size()));
}

}  // namespace

std::optional<std::string> ReadBmpBytes(const QString& path, int64_t max_pixels, QString& reason) {
  QFile file;
  QByteArray head_bytes;
  const std::optional<std::string_view> head = OpenWithHead(file, path, head_bytes, reason);
  if (!head) return std::nullopt;
  BmpHeader header;
  if (ClaimsMoreThan(*head, max_pixels, header)) {
    reason = TooLarge(header);
    return std::nullopt;
  }
  // Anything else is the decoder's to judge, with every byte.
  std::string bytes;
  const qint64 size = file.size();
  if (size > 0) bytes.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    const qint64 got = file.read(buffer, sizeof buffer);
    if (got < 0) {
      reason = file.errorString();
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

std::optional<std::string_view> ReadBmpBytesInto(const QString& path, int64_t max_pixels,
                                                 std::string& buffer) {
  // Without waiting: a FIFO is refused below, not waited on.
  const int fd = ::open(NativePathBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const auto closing = qScopeGuard([fd] { ::close(fd); });
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // Room for the whole file as it stands, and a byte more to see that it has not grown since.
  const auto expected = static_cast<size_t>(std::max<off_t>(status.st_size, 0));
  if (buffer.size() < expected + 1) buffer.resize(expected + 1);
  size_t size = 0;
  bool header_weighed = false;
  BmpHeader header;
  for (;;) {
    if (size == buffer.size()) buffer.resize(buffer.size() * 2);
    const ssize_t got = ::read(fd, buffer.data() + size, buffer.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    size += static_cast<size_t>(got);
    // A header that claims too many pixels is refused as soon as it is in, as ReadBmpBytes does.
    if (!header_weighed && (got == 0 || size >= static_cast<size_t>(kBmpHeadBytes))) {
      header_weighed = true;
      if (ClaimsMoreThan(std::string_view(buffer.data(), size), max_pixels, header)) {
        return std::nullopt;
      }
    }
    if (got == 0) return std::string_view(buffer.data(), size);
  }
}

std::optional<QSize> ReadBmpFileSize(const QString& path, int64_t max_pixels, QString& reason) {
  QFile file;
  QByteArray head_bytes;
  const std::optional<std::string_view> head = OpenWithHead(file, path, head_bytes, reason);
  BmpHeader header;
  if (!head || !CheckBmp(*head, file.size(), max_pixels, header, reason)) return std::nullopt;
  return QSize(static_cast<int>(header.width), static_cast<int>(header.height));
}

std::optional<QImage> ReadBmpFile(const QString& path, int64_t max_pixels, QString& reason) {
  QFile file;
  QByteArray head_bytes;
  const std::optional<std::string_view> head = OpenWithHead(file, path, head_bytes, reason);
  BmpHeader header;
  if (!head || !CheckBmp(*head, file.size(), max_pixels, header, reason)) return std::nullopt;
  return DecodeChecked(file, header, reason);
}

}  // namespace vesk
