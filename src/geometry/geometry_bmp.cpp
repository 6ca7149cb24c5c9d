#include "geometry/geometry_bmp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <limits>

#include "formats/bmp_file.h"
#include "geometry/geometry_painting.h"
#include "geometry/mission_geometry.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/native_files.h"

namespace vesk {
namespace {

// About this many bytes of the picture are drawn at a time.
constexpr int64_t kStripBytes = int64_t{4} << 20;
// The dark edge reaches this far beside a line: outlines just outside a strip still touch it.
constexpr int kEdgeReach = 3;

}  // namespace

void DrawGeometryOverBmp(const QString& path, const MissionGeometry& geometry) {
  const QString shown = QDir::toNativeSeparators(path);
  // The picture is read back from the file it was written to: a device or a stream, written in
  // place, holds nothing to read.
  if (WrittenInPlace(path)) {
    ThrowCreateError(shown, QStringLiteral("The outlines are drawn over the picture in its file, "
                                           "which needs a regular file, not a device or a FIFO."));
  }
  QFile in;
  QString reason;
  if (!OpenRegularFile(in, path, reason)) ThrowOpenError(shown, reason);
  const int64_t file_size = in.size();
  const QByteArray head = in.read(kBmpHeadBytes);
  const std::optional<BmpRowLayout> found =
      // Any size whose rows lie inside the file: the picture is drawn over in strips, never whole.
      UncompressedRowLayout(std::string_view(head.constData(), head.size()), file_size,
                            std::numeric_limits<int64_t>::max());
  if (!found) ThrowOpenError(shown, QStringLiteral("The file is no uncompressed 24- or 32-bit BMP."));
  const BmpRowLayout layout = *found;
  const uchar* data = in.map(0, file_size);
  if (!data) ThrowOpenError(shown, in.errorString());

  // Atomically, as the picture was written, and not forced to the disk either (see the snapshot).
  AtomicFileWriter out(path, AtomicFileWriter::Options{.follow_link = true, .sync = false});
  // Rows are gathered and written a strip's worth at a time, not one system call a row.
  std::string pending;
  const auto flush = [&] {
    out.Write(pending);
    pending.clear();
  };
  const auto write = [&](const uchar* bytes, int64_t count) {
    pending.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    if (static_cast<int64_t>(pending.size()) >= kStripBytes) flush();
  };
  write(data, layout.data_offset);

  const int width = layout.width;
  const int height = layout.height;
  const int bpp = layout.bytes_per_pixel;
  const int rows_per_strip = static_cast<int>(
      std::clamp<int64_t>(kStripBytes / std::max<int64_t>(layout.stride, 1), 1, height));
  QByteArray row_bytes(static_cast<qsizetype>(layout.stride), '\0');
  // Strips in the order the file stores its rows, so that the new file is written front to back.
  for (int stored = 0; stored < height; stored += rows_per_strip) {
    const int count = std::min(rows_per_strip, height - stored);
    const int first_y = layout.top_down ? stored : height - stored - count;
    QImage strip(width, count, QImage::Format_RGB32);
    if (strip.isNull()) ThrowCreateError(shown, QStringLiteral("Out of memory"));
    for (int r = 0; r < count; ++r) {
      const uchar* from = data + layout.RowOffset(first_y + r);
      auto* to = reinterpret_cast<QRgb*>(strip.scanLine(r));
      for (int x = 0; x < width; ++x, from += bpp) to[x] = qRgb(from[2], from[1], from[0]);
    }
    {
      QPainter painter(&strip);
      painter.translate(0, -first_y);
      PaintGeometry(painter, geometry,
                    QRectF(-kEdgeReach, first_y - kEdgeReach, width + 2 * kEdgeReach,
                           count + 2 * kEdgeReach));
    }
    for (int i = 0; i < count; ++i) {
      // Stored order: bottom-up files keep the lowest picture row first.
      const int y = layout.top_down ? first_y + i : first_y + count - 1 - i;
      std::memcpy(row_bytes.data(), data + layout.RowOffset(y), layout.stride);
      auto* to = reinterpret_cast<uchar*>(row_bytes.data());
      const auto* from = reinterpret_cast<const QRgb*>(strip.constScanLine(y - first_y));
      for (int x = 0; x < width; ++x, to += bpp) {
        to[0] = static_cast<uchar>(qBlue(from[x]));
        to[1] = static_cast<uchar>(qGreen(from[x]));
        to[2] = static_cast<uchar>(qRed(from[x]));
      }
      write(reinterpret_cast<const uchar*>(row_bytes.constData()), layout.stride);
    }
  }
  const int64_t pixels_end = layout.data_offset + layout.stride * height;
  if (pixels_end < file_size) write(data + pixels_end, file_size - pixels_end);
  flush();
  out.Commit();
}

}  // namespace vesk
