/*
 * Cuts scaled regions out of an uncompressed 24- or 32-bit BMP through a memory mapping,
 * converting only the pixels it samples. Open returns an object only once the header, the file
 * size and the mapping have all passed, and Region relies on that layout and mapping without
 * checking them again.
 */
#include "formats/in_place_bmp.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/native_files.h"

namespace vesk {

std::unique_ptr<InPlaceBmp> InPlaceBmp::Open(const QString& path, int64_t max_pixels) {
  std::unique_ptr<InPlaceBmp> picture(new InPlaceBmp);
  QFile& file = picture->file_;
  QString reason;
  if (!OpenRegularFile(file, path, reason)) return nullptr;
  const QByteArray head = file.peek(kBmpHeadBytes);
  const std::optional<BmpRowLayout> layout =
      UncompressedRowLayout(std::string_view(head.constData(), static_cast<size_t>(head.size())),
                            file.size(), max_pixels);
  if (!layout) return nullptr;
  picture->layout_ = *layout;
  // Mapped from byte 0, so the layout's file offsets index the mapping directly; the layout check
  // has already found the rows inside the file.
  picture->data_ = file.map(0, file.size());
  if (!picture->data_) return nullptr;
  return picture;
}

InPlaceBmp::~InPlaceBmp() {
  if (data_) file_.unmap(const_cast<uchar*>(data_));
}

QImage InPlaceBmp::Region(const QRect& area, QSize out) const {
  // What lies outside the picture is cut off, and the remainder alone is stretched to fill `out`.
  const QRect part = area & QRect(QPoint(0, 0), Size());
  if (part.isEmpty()) return QImage();
  if (out.isEmpty()) out = part.size();
  QImage image(out, QImage::Format_RGB32);
  if (image.isNull()) return image;
  const int bytes = layout_.bytes_per_pixel;
  // The picture column of each output column, taken under the output pixel's centre.
  std::vector<int64_t> column_offset(static_cast<size_t>(out.width()));
  for (int x = 0; x < out.width(); ++x) {
    // Doubling keeps the half-pixel centre in integers: 100 columns from left 10 into 4 give 22,
    // 47, 72 and 97.
    const int64_t column =
        part.left() + (int64_t{2} * x + 1) * part.width() / (int64_t{2} * out.width());
    column_offset[static_cast<size_t>(x)] = column * bytes;
  }
  // At equal widths the formula above gives part.left() + x, so the source pixels are consecutive.
  const bool same_width = out.width() == part.width();
  for (int y = 0; y < out.height(); ++y) {
    const int row = part.top() + static_cast<int>((int64_t{2} * y + 1) * part.height() /
                                                  (int64_t{2} * out.height()));
    const uchar* source = data_ + layout_.RowOffset(row);
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (same_width) {
      const uchar* pixel = source + int64_t{part.left()} * bytes;
      for (int x = 0; x < out.width(); ++x, pixel += bytes) {
        target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
      }
    } else {
      for (int x = 0; x < out.width(); ++x) {
        const uchar* pixel = source + column_offset[static_cast<size_t>(x)];
        target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
      }
    }
  }
  return image;
}

}  // namespace vesk
