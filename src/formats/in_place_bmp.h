#pragma once

#include <QFile>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

#include "formats/bmp_file.h"

namespace vesk {

// An uncompressed 24- or 32-bit BMP file read in place: the file is mapped into memory and only the
// pixels asked for are read, so a whole map's picture of a gigabyte costs no memory of its own and
// opens at once. The file stays open while the picture lives; a file replaced by renaming another
// over it (as every save here does) leaves this picture as it was.
class InPlaceBmp {
 public:
  // Nothing when the file cannot be opened or mapped or is no uncompressed 24- or 32-bit BMP; the
  // caller then decodes it the usual way, which gives the reason. A picture of more than
  // `max_pixels`, or whose rows would not lie inside the file, is never read in place.
  static std::unique_ptr<InPlaceBmp> Open(const QString& path, int64_t max_pixels);
  ~InPlaceBmp();
  InPlaceBmp(const InPlaceBmp&) = delete;
  InPlaceBmp& operator=(const InPlaceBmp&) = delete;

  QSize Size() const { return QSize(layout_.width, layout_.height); }

  // The part `area` of the picture (clipped to it) in Format_RGB32, scaled to `out` by taking each
  // output pixel from the picture pixel under its centre; `out` empty means the area's own size.
  QImage Region(const QRect& area, QSize out = QSize()) const;

 private:
  InPlaceBmp() = default;

  QFile file_;
  BmpRowLayout layout_;
  const uchar* data_ = nullptr;
};

}  // namespace vesk
