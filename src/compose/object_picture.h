#pragma once

// The pictures of the map compositing window: the background and each object's package picture.

#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

#include "formats/in_place_bmp.h"

namespace vesk {

// The largest background or package picture, in pixels: a whole map of 32768 × 32768.
inline constexpr int64_t kMaxComposePixels = int64_t{32768} * 32768;

// A BMP file read into a picture. Throws "Cannot open file "<path>". <reason>" when it is missing,
// cannot be read, or is no valid BMP picture (one that holds no pixels included).
QImage ReadBmpPicture(const QString& path);

// Backgrounds of more pixels than this (a map of 4096 × 4096) are read in place from an
// uncompressed BMP file rather than decoded whole; a snapshot of a big map is such a file.
inline constexpr int64_t kInPlaceBackgroundPixels = int64_t{4096} * 4096;

// The compositing window's background: a decoded picture, or a large picture read from its file
// as it is painted. Copies share the picture.
struct BackgroundImage {
  QImage picture;
  std::shared_ptr<const InPlaceBmp> in_place;

  bool IsNull() const { return picture.isNull() && !in_place; }
  QSize Size() const { return in_place ? in_place->Size() : picture.size(); }
};

// A BMP file as a background: read in place when it is an uncompressed picture of more than
// `in_place_from` pixels, decoded otherwise. Errors as ReadBmpPicture.
BackgroundImage ReadBackground(const QString& path,
                               int64_t in_place_from = kInPlaceBackgroundPixels);

// The package picture F + N + ".BMP", found without regard to letter case, with the pixels of its
// bottom-left pixel's colour transparent. Errors as ReadBmpPicture.
QImage ReadObjectPicture(const QString& folder, const QString& name);

// What stands for an object whose package picture cannot be read: an opaque framed box with the
// object's name, large enough to be seen, grabbed and deleted.
QImage PlaceholderPicture(const QString& name);

// Package pictures of one action: each file is read once however many objects show it.
class ObjectPictureCache {
 public:
  // The package picture of F + N, as ReadObjectPicture.
  QImage Get(const QString& folder, const QString& name);

 private:
  QHash<QString, QImage> by_path_;  // by the file found
};

}  // namespace vesk
