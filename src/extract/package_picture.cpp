#include "extract/package_picture.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vesk {
namespace {

constexpr int64_t kFileHeaderBytes = 14;
constexpr int64_t kInfoHeaderBytes = 40;
constexpr int64_t kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
constexpr int64_t kPixelBytes = 4;

int64_t PositiveMod(int64_t a, int64_t d) {
  const int64_t r = a % d;
  return r < 0 ? r + d : r;
}

void PutU16(std::string& out, size_t at, uint16_t value) {
  qToLittleEndian(value, out.data() + at);
}

void PutU32(std::string& out, size_t at, uint32_t value) {
  qToLittleEndian(value, out.data() + at);
}

void WriteHeaders(std::string& out, int64_t width, int64_t height) {
  const auto image_bytes = static_cast<uint32_t>(width * height * kPixelBytes);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<uint32_t>(kHeaderBytes) + image_bytes);  // file size
  PutU32(out, 6, 0);                                                   // reserved
  PutU32(out, 10, static_cast<uint32_t>(kHeaderBytes));                // pixel data offset
  PutU32(out, 14, static_cast<uint32_t>(kInfoHeaderBytes));
  PutU32(out, 18, static_cast<uint32_t>(width));
  PutU32(out, 22, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
  PutU16(out, 26, 1);                              // planes
  PutU16(out, 28, 32);                             // bits a pixel
  PutU32(out, 30, 0);                              // BI_RGB
  PutU32(out, 34, image_bytes);
  PutU32(out, 38, 0);  // pixels a metre, both ways
  PutU32(out, 42, 0);
  PutU32(out, 46, 0);  // colours used, important
  PutU32(out, 50, 0);
}

// Pixels are read as 32-bit words; pictures of other formats are converted once per copy (those
// the load makes are Format_RGB32 already, so this is a shallow copy).
QImage AsRgb32(const QImage& image) {
  const QImage::Format format = image.format();
  if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
      format == QImage::Format_ARGB32_Premultiplied) {
    return image;
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

// The picture being made: rows bottom-up behind the headers, four bytes a pixel. The headers'
// 54 bytes leave the rows unaligned, so pixels are stored bytewise.
class PixelRows {
 public:
  PixelRows(std::string& bytes, int64_t width, int64_t height)
      : data_(reinterpret_cast<uchar*>(bytes.data()) + kHeaderBytes),
        width_(width),
        height_(height) {}

  uchar* Row(int64_t y) const {
    return data_ + static_cast<size_t>((height_ - 1 - y) * width_ * kPixelBytes);
  }

  static void Put(uchar* row, int64_t x, QRgb colour) {
    qToLittleEndian<quint32>(colour & RGB_MASK, row + x * kPixelBytes);
  }

  void Fill(QRgb colour) const {
    uchar* row = Row(height_ - 1);  // the lowest address: the bottom row comes first
    for (int64_t x = 0; x < width_; ++x) Put(row, x, colour);
    const size_t row_bytes = static_cast<size_t>(width_ * kPixelBytes);
    for (int64_t y = 1; y < height_; ++y) std::memcpy(row + y * row_bytes, row, row_bytes);
  }

 private:
  uchar* data_;
  int64_t width_;
  int64_t height_;
};

// Writes one copy. The copy's pixel (x, y) is the picture's pixel at the offset from the start
// point modulo the picture's size: the tiling draws copies one picture apart, so the last draw to
// reach (x, y) is the one that starts at or left of / above it by less than the picture's size.
// The mask copy is drawn with the same step, so the same draw decides it, and the mask pixel is
// that draw's mask pixel at the same offset when the offset lies inside the mask, black otherwise.
void DrawCopy(const PixelRows& rows, const ExtractionCopy& copy, const PackageBounds& bounds) {
  if (copy.width <= 0 || copy.height <= 0 || copy.picture.isNull()) return;
  const QImage picture = AsRgb32(copy.picture);
  const int64_t pw = picture.width();
  const int64_t ph = picture.height();
  if (pw <= 0 || ph <= 0) return;
  QImage mask;
  if (copy.has_mask_copy) {
    if (copy.mask.isNull()) return;  // an all-black mask copy lets nothing through
    mask = AsRgb32(copy.mask);
  }
  const int64_t mw = mask.width();
  const int64_t mh = mask.height();

  const int64_t left = copy.x - bounds.left;
  const int64_t top = copy.y - bounds.top;
  // Columns and rows left of or above the start point are reached by no draw; what lies outside
  // the bounds is cut off (the bounds hold every copy when they come from PackagePictureBounds).
  const int64_t first_x = std::max({copy.start_x, int64_t{0}, -left});
  const int64_t end_x = std::min<int64_t>(copy.width, bounds.Width() - left);
  const int64_t first_y = std::max({copy.start_y, int64_t{0}, -top});
  const int64_t end_y = std::min<int64_t>(copy.height, bounds.Height() - top);
  if (first_x >= end_x) return;
  const int64_t first_phase = PositiveMod(first_x - copy.start_x, pw);
  for (int64_t y = first_y; y < end_y; ++y) {
    const int64_t offset_y = PositiveMod(y - copy.start_y, ph);
    const auto* source = reinterpret_cast<const QRgb*>(picture.constScanLine(static_cast<int>(offset_y)));
    uchar* target = rows.Row(top + y) + left * kPixelBytes;
    int64_t phase = first_phase;
    if (mask.isNull()) {
      for (int64_t x = first_x; x < end_x; ++x) {
        PixelRows::Put(target, x, source[phase]);
        if (++phase == pw) phase = 0;
      }
      continue;
    }
    if (offset_y >= mh) continue;  // a row of the mask copy that no mask draw reaches
    const auto* mask_row = reinterpret_cast<const QRgb*>(mask.constScanLine(static_cast<int>(offset_y)));
    for (int64_t x = first_x; x < end_x; ++x) {
      if (phase < mw && (mask_row[phase] & RGB_MASK) != 0) PixelRows::Put(target, x, source[phase]);
      if (++phase == pw) phase = 0;
    }
  }
}

}  // namespace

ExtractionCopy ExtractionCopyOf(const TilePlacement& placement) {
  ExtractionCopy copy;
  copy.tile = placement.tile;
  copy.x = placement.x;
  copy.y = placement.y;
  copy.width = placement.width;
  copy.height = placement.height;
  copy.start_x = placement.start_x;
  copy.start_y = placement.start_y;
  copy.picture = placement.picture;
  copy.has_mask_copy = placement.HasMaskCopy();
  copy.mask = placement.mask;
  return copy;
}

std::optional<PackageBounds> PackagePictureBounds(std::span<const ExtractionCopy> copies) {
  std::optional<PackageBounds> bounds;
  for (const ExtractionCopy& copy : copies) {
    if (copy.width <= 0 || copy.height <= 0) continue;
    const PackageBounds box{copy.x, copy.y, int64_t{copy.x} + copy.width,
                            int64_t{copy.y} + copy.height};
    if (!bounds) {
      bounds = box;
      continue;
    }
    bounds->left = std::min(bounds->left, box.left);
    bounds->top = std::min(bounds->top, box.top);
    bounds->right = std::max(bounds->right, box.right);
    bounds->bottom = std::max(bounds->bottom, box.bottom);
  }
  return bounds;
}

std::optional<int64_t> PackagePictureFileBytes(const PackageBounds& bounds) {
  const int64_t width = bounds.Width();
  const int64_t height = bounds.Height();
  if (width <= 0 || height <= 0) return std::nullopt;
  const int64_t max_pixels = (kMaxPackagePictureFileBytes - kHeaderBytes) / kPixelBytes;
  if (width > max_pixels / height) return std::nullopt;  // no overflow on the way
  return kHeaderBytes + width * height * kPixelBytes;
}

std::string RenderPackageBmp(std::span<const ExtractionCopy> copies, const PackageBounds& bounds,
                             QRgb fill) {
  const std::optional<int64_t> file_bytes = PackagePictureFileBytes(bounds);
  if (!file_bytes) throw std::length_error("package picture size out of range");
  std::string bytes(static_cast<size_t>(*file_bytes), '\0');
  WriteHeaders(bytes, bounds.Width(), bounds.Height());
  const PixelRows rows(bytes, bounds.Width(), bounds.Height());
  rows.Fill(fill);
  for (const ExtractionCopy& copy : copies) DrawCopy(rows, copy, bounds);
  return bytes;
}

}  // namespace vesk
