#include "extract/package_picture.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/errors.h"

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

std::string Headers(int64_t width, int64_t height) {
  std::string out(static_cast<size_t>(kHeaderBytes), '\0');
  const auto image_bytes = static_cast<uint32_t>(width * height * kPixelBytes);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<uint32_t>(kHeaderBytes) + image_bytes);  // file size
  PutU32(out, 10, static_cast<uint32_t>(kHeaderBytes));               // pixel data offset
  PutU32(out, 14, static_cast<uint32_t>(kInfoHeaderBytes));
  PutU32(out, 18, static_cast<uint32_t>(width));
  PutU32(out, 22, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
  PutU16(out, 26, 1);                              // planes
  PutU16(out, 28, 32);                             // bits a pixel
  PutU32(out, 30, 0);                              // BI_RGB
  PutU32(out, 34, image_bytes);
  // Reserved fields, pixels a metre and colour counts stay 0.
  return out;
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

// The picture rows [first, end) in file order: the lowest row first, four bytes a pixel, each
// pixel blue, green, red, 0.
class Band {
 public:
  Band(std::vector<uchar>& buffer, int64_t width, int64_t first, int64_t end)
      : data_(buffer.data()), width_(width), first_(first), end_(end) {}

  int64_t First() const { return first_; }
  int64_t End() const { return end_; }
  size_t Bytes() const { return static_cast<size_t>((end_ - first_) * width_ * kPixelBytes); }

  uchar* Row(int64_t y) const {
    return data_ + static_cast<size_t>((end_ - 1 - y) * width_ * kPixelBytes);
  }

  static void Put(uchar* row, int64_t x, QRgb colour) {
    qToLittleEndian<quint32>(colour & RGB_MASK, row + x * kPixelBytes);
  }

  void Fill(QRgb colour) const {
    uchar* first_row = data_;
    for (int64_t x = 0; x < width_; ++x) Put(first_row, x, colour);
    const size_t row_bytes = static_cast<size_t>(width_ * kPixelBytes);
    for (int64_t y = 1; y < end_ - first_; ++y)
      std::memcpy(data_ + y * row_bytes, first_row, row_bytes);
  }

 private:
  uchar* data_;
  int64_t width_;
  int64_t first_;
  int64_t end_;
};

// A copy ready to draw: its pictures in 32-bit words and its place in the package picture.
struct PreparedCopy {
  const ExtractionCopy* copy = nullptr;
  QImage picture;
  QImage mask;  // null without a mask copy
  int64_t left = 0;
  int64_t top = 0;
  int64_t first_x = 0;  // the columns and rows of the copy that are drawn
  int64_t end_x = 0;
  int64_t first_y = 0;
  int64_t end_y = 0;
};

// Nothing when the copy writes no pixel: no size, no picture, a mask copy without a mask (all
// black), or no part inside the bounds. Columns and rows left of or above the start point are
// reached by no draw; what lies outside the bounds is cut off (the bounds hold every copy when
// they come from PackagePictureBounds).
std::optional<PreparedCopy> Prepare(const ExtractionCopy& copy, const PackageBounds& bounds) {
  if (copy.width <= 0 || copy.height <= 0 || copy.picture.isNull()) return std::nullopt;
  if (copy.picture.width() <= 0 || copy.picture.height() <= 0) return std::nullopt;
  if (copy.has_mask_copy && copy.mask.isNull()) return std::nullopt;
  PreparedCopy prepared;
  prepared.copy = &copy;
  prepared.left = copy.x - bounds.left;
  prepared.top = copy.y - bounds.top;
  prepared.first_x = std::max({copy.start_x, int64_t{0}, -prepared.left});
  prepared.end_x = std::min<int64_t>(copy.width, bounds.Width() - prepared.left);
  prepared.first_y = std::max({copy.start_y, int64_t{0}, -prepared.top});
  prepared.end_y = std::min<int64_t>(copy.height, bounds.Height() - prepared.top);
  if (prepared.first_x >= prepared.end_x || prepared.first_y >= prepared.end_y) return std::nullopt;
  prepared.picture = AsRgb32(copy.picture);
  if (copy.has_mask_copy) prepared.mask = AsRgb32(copy.mask);
  return prepared;
}

// Writes the rows of one copy that lie in the band. The copy's pixel (x, y) is the picture's pixel
// at the offset from the start point modulo the picture's size: the tiling draws copies one
// picture apart, so the last draw to reach (x, y) is the one that starts at or left of / above it
// by less than the picture's size. The mask copy is drawn with the same step, so the same draw
// decides it, and the mask pixel is that draw's mask pixel at the same offset when the offset lies
// inside the mask, black otherwise.
void DrawCopy(const Band& band, const PreparedCopy& prepared) {
  const ExtractionCopy& copy = *prepared.copy;
  const int64_t first_y = std::max(prepared.first_y, band.First() - prepared.top);
  const int64_t end_y = std::min(prepared.end_y, band.End() - prepared.top);
  const int64_t pw = prepared.picture.width();
  const int64_t ph = prepared.picture.height();
  const QImage& mask = prepared.mask;
  const int64_t mw = mask.width();
  const int64_t mh = mask.height();
  const int64_t first_phase = PositiveMod(prepared.first_x - copy.start_x, pw);
  for (int64_t y = first_y; y < end_y; ++y) {
    const int64_t offset_y = PositiveMod(y - copy.start_y, ph);
    const auto* source =
        reinterpret_cast<const QRgb*>(prepared.picture.constScanLine(static_cast<int>(offset_y)));
    uchar* target = band.Row(prepared.top + y) + prepared.left * kPixelBytes;
    int64_t phase = first_phase;
    if (mask.isNull()) {
      for (int64_t x = prepared.first_x; x < prepared.end_x; ++x) {
        Band::Put(target, x, source[phase]);
        if (++phase == pw) phase = 0;
      }
      continue;
    }
    if (offset_y >= mh) continue;  // a row of the mask copy that no mask draw reaches
    const auto* mask_row =
        reinterpret_cast<const QRgb*>(mask.constScanLine(static_cast<int>(offset_y)));
    for (int64_t x = prepared.first_x; x < prepared.end_x; ++x) {
      if (phase < mw && (mask_row[phase] & RGB_MASK) != 0) Band::Put(target, x, source[phase]);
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

void RenderPackageBmp(std::span<const ExtractionCopy> copies, const PackageBounds& bounds,
                      QRgb fill, const std::function<void(std::string_view bytes)>& sink,
                      int64_t band_bytes) {
  if (!PackagePictureFileBytes(bounds))
    throw std::length_error("package picture size out of range");
  const int64_t width = bounds.Width();
  const int64_t height = bounds.Height();
  sink(Headers(width, height));

  std::vector<PreparedCopy> prepared;
  prepared.reserve(copies.size());
  for (const ExtractionCopy& copy : copies) {
    if (std::optional<PreparedCopy> ready = Prepare(copy, bounds))
      prepared.push_back(std::move(*ready));
  }
  // One band of rows is made at a time, from the bottom of the picture up as the file stores
  // them: a picture of a whole region is tens of megabytes, and touching fresh memory for all of
  // it costs more than drawing it.
  const int64_t row_bytes = width * kPixelBytes;
  const int64_t band_rows = std::clamp<int64_t>(band_bytes / row_bytes, 1, height);
  std::vector<uchar> buffer(static_cast<size_t>(band_rows * row_bytes));
  for (int64_t end = height; end > 0; end -= band_rows) {
    const Band band(buffer, width, std::max<int64_t>(0, end - band_rows), end);
    band.Fill(fill);
    for (const PreparedCopy& copy : prepared) {
      if (copy.top + copy.first_y < band.End() && copy.top + copy.end_y > band.First()) {
        DrawCopy(band, copy);
      }
    }
    sink(std::string_view(reinterpret_cast<const char*>(buffer.data()), band.Bytes()));
  }
}

std::string RenderPackageBmp(std::span<const ExtractionCopy> copies, const PackageBounds& bounds,
                             QRgb fill) {
  std::string bytes;
  if (const std::optional<int64_t> size = PackagePictureFileBytes(bounds)) {
    bytes.reserve(static_cast<size_t>(*size));
  }
  RenderPackageBmp(copies, bounds, fill, [&bytes](std::string_view part) { bytes += part; });
  return bytes;
}

void SavePackagePicture(const QString& path, std::span<const ExtractionCopy> copies,
                        const PackageBounds& bounds, QRgb fill) {
  AtomicFileWriter file(path);
  RenderPackageBmp(copies, bounds, fill, [&file](std::string_view part) { file.Write(part); });
  file.Commit();
}

}  // namespace vesk
