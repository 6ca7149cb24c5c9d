// The in-place BMP reader: the row layout any header gives, against any file size, and the reader
// itself on the bytes written to a file. The first byte chooses whether the claimed file size is
// the bytes' own or a larger one from the next eight bytes; the rest is the file. An accepted
// layout must lie inside the file and within the pixel limit, and reading any region of it must
// stay inside the mapped file.

#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compose/object_picture.h"
#include "formats/bmp_file.h"
#include "formats/in_place_bmp.h"
#include "fuzz_input.h"

using vesk::fuzz::Check;

namespace {

// Where the bytes go for the reader, one file per process.
const QString& ScratchPath() {
  static const QString path = [] {
    const char* folder = std::getenv("TMPDIR");
    return QString::fromLocal8Bit(folder && *folder ? folder : "/tmp") +
           QStringLiteral("/veskvol-fuzz-in-place-%1.bmp").arg(::getpid());
  }();
  return path;
}

void CheckInsideFile(const vesk::BmpRowLayout& layout, __int128 file_size) {
  Check(layout.width > 0 && layout.height > 0, "an accepted layout has pixels");
  Check(__int128{layout.width} * layout.height <= vesk::kMaxComposePixels, "within the limit");
  Check(layout.stride >= int64_t{layout.width} * layout.bytes_per_pixel, "rows hold their pixels");
  const __int128 row_bytes = __int128{layout.width} * layout.bytes_per_pixel;
  const __int128 first = layout.data_offset;
  const __int128 last = first + __int128{layout.stride} * (layout.height - 1);
  Check(first >= 0 && last + row_bytes <= file_size, "every row lies inside the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Input input(data, size);
  const bool larger = input.Flag();
  uint64_t extra = 0;
  if (larger) {
    for (int i = 0; i < 8; ++i) extra = (extra << 8) | input.Byte();
    extra >>= 1;  // a file size is never negative
  }
  const std::string_view bytes = input.Rest();
  const int64_t claimed =
      larger ? static_cast<int64_t>(std::min<uint64_t>(extra, INT64_MAX - bytes.size())) +
                   static_cast<int64_t>(bytes.size())
             : static_cast<int64_t>(bytes.size());

  QString reason;
  if (const std::optional<vesk::BmpRowLayout> layout =
          vesk::UncompressedRowLayout(bytes, claimed, vesk::kMaxComposePixels, &reason)) {
    CheckInsideFile(*layout, claimed);
  }
  if (larger) return 0;

  // The reader on a real file of these bytes.
  {
    QFile file(ScratchPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  const std::unique_ptr<vesk::InPlaceBmp> picture =
      vesk::InPlaceBmp::Open(ScratchPath(), vesk::kMaxComposePixels);
  if (picture) {
    const QSize size = picture->Size();
    const std::optional<vesk::BmpRowLayout> layout = vesk::UncompressedRowLayout(
        bytes, static_cast<int64_t>(bytes.size()), vesk::kMaxComposePixels);
    Check(layout && QSize(layout->width, layout->height) == size,
          "the reader's size is the layout's");
    // Corners and a scaled view: every row and column the reader may touch.
    const QImage whole =
        picture->Region(QRect(QPoint(0, 0), size).intersected(QRect(0, 0, 64, 64)));
    const QImage corner = picture->Region(QRect(size.width() - 3, size.height() - 3, 8, 8));
    const QImage scaled = picture->Region(QRect(QPoint(0, 0), size), QSize(7, 5));
    Check(!whole.isNull() && !corner.isNull() && scaled.size() == QSize(7, 5), "regions are read");
  }
  return 0;
}
