#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vesk {

// The largest picture a BMP file may describe, in pixels (256 MB at four bytes a pixel). Larger
// headers are refused before any pixel memory is taken.
inline constexpr int64_t kMaxBmpPixels = int64_t{64} * 1024 * 1024;

// Qt's decoder refuses pictures of more pixels than this (16384 × 16384); only the uncompressed
// 24-bit pictures read here directly, and pictures read in place, may be larger.
inline constexpr int64_t kMaxDecodedBmpSide = 16384;
inline constexpr int64_t kMaxDecodedBmpPixels = kMaxDecodedBmpSide * kMaxDecodedBmpSide;

// Run-length coded pixel data may describe at most this many pixels for each of its bytes (a run
// of two bytes gives at most 255 pixels), or kRlePixelFloor pixels, whichever is more. A file of a
// few bytes must not claim gigabytes of pixels through one end-of-picture code.
inline constexpr int64_t kRlePixelsPerByte = 256;
inline constexpr int64_t kRlePixelFloor = int64_t{2048} * 2048;

// Decodes the bytes of a BMP file into a picture of 24-bit colour (QImage::Format_RGB32). A header
// that describes no pixels (width or height 0) gives a null picture. Returns nothing, with a short
// English `reason`, when the bytes are not a BMP file, the header is inconsistent, the pixel data
// is shorter than the header promises, or the picture would be larger than kMaxBmpPixels (or than
// the run-length bound above): "The BMP picture is too large: W × H pixels." Writes nothing to the
// program's error output.
std::optional<QImage> DecodeBmp(std::string_view bytes, QString& reason);

// Whether DecodeBmp would give `picture`'s pixels, found without decoding for the commonest kind
// of file (uncompressed 24 bits a pixel): false for a file whose pixels differ, and for any other
// kind of file, which the caller decodes to compare. Spares a refresh of unchanged files the
// memory of a second copy of each picture.
bool BmpHasPixelsOf(std::string_view bytes, const QImage& picture);

// The width and height a BMP file's header claims, when the header can be read; nothing otherwise.
// Lets a caller weigh a picture against a budget before decoding it.
std::optional<QSize> BmpSize(std::string_view bytes);

// Enough of a BMP file's first bytes to hold its file and information headers.
inline constexpr int64_t kBmpHeadBytes = 14 + 124;

// Where the rows of an uncompressed 24- or 32-bit BMP lie in its file, so that a picture too large
// to decode whole can be read in place.
struct BmpRowLayout {
  int width = 0;
  int height = 0;
  int bytes_per_pixel = 3;
  int64_t data_offset = 0;
  int64_t stride = 0;     // bytes from one stored row to the next, padding included
  bool top_down = false;  // rows stored from the top; most files store them from the bottom

  // Where picture row `y` (0 at the top) begins in the file.
  int64_t RowOffset(int y) const { return data_offset + stride * (top_down ? y : height - 1 - y); }
};

// The row layout of a BMP file from its first bytes (at least up to the end of the information
// header) and its size. Nothing when the file is of another kind (compressed, fewer bits a pixel),
// holds no pixels, is shorter than its header promises, or describes more than `max_pixels`; in
// the last two cases `reason` (when given) says so, as DecodeBmp would.
std::optional<BmpRowLayout> UncompressedRowLayout(std::string_view head, int64_t file_size,
                                                  int64_t max_pixels, QString* reason = nullptr);

// The width and height of the BMP file at `path` from its headers alone, checked as ReadBmpFile
// checks them before it decodes (a regular file, a BMP header that makes sense, at most
// `max_pixels`, rows that fit in the file); nothing, with the reason, otherwise. The pixels are
// neither read nor decoded: a fault in them alone goes unnoticed.
std::optional<QSize> ReadBmpFileSize(const QString& path, int64_t max_pixels, QString& reason);

// Reads a BMP file's bytes, weighing its header first: a picture whose header claims more than
// `max_pixels` is refused as too large before its pixels are read. Nothing, with the reason, when
// the file cannot be read or is too large; any other fault is left to DecodeBmp.
std::optional<std::string> ReadBmpBytes(const QString& path, int64_t max_pixels, QString& reason);

// ReadBmpBytes for a thread that reads many files one after the other: the bytes go into `buffer`,
// whose memory serves the next file again, in one read of the system's where the file allows.
// Gives the bytes read, or nothing when anything fails, the path is no regular file, or the header
// claims more than `max_pixels`; the caller then reads the file with ReadBmpBytes, which says why.
std::optional<std::string_view> ReadBmpBytesInto(const QString& path, int64_t max_pixels,
                                                 std::string& buffer);

// Reads a BMP file straight from the disk, for pictures larger than kMaxBmpPixels allows (a whole
// map's background): only the header is read ahead, the rows are decoded as they are read. Returns
// nothing, with a short English `reason`, as DecodeBmp does, and when the file cannot be opened.
std::optional<QImage> ReadBmpFile(const QString& path, int64_t max_pixels, QString& reason);

}  // namespace vesk
