#pragma once

// The pictures of the map compositing window: the background and each object's package picture.

#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>

namespace vesk {

// The largest background or package picture, in pixels: a whole map of 32768 × 32768.
inline constexpr int64_t kMaxComposePixels = int64_t{32768} * 32768;

// A BMP file read into a picture. Throws "Cannot open file "<path>". <reason>" when it is missing,
// cannot be read, or is no valid BMP picture (one that holds no pixels included).
QImage ReadBmpPicture(const QString& path);

// The package picture F + N + ".BMP", found without regard to letter case, with the pixels of its
// bottom-left pixel's colour transparent. Errors as ReadBmpPicture.
QImage ReadObjectPicture(const QString& folder, const QString& name);

// Package pictures of one action: each file is read once however many objects show it.
class ObjectPictureCache {
 public:
  QImage Get(const QString& folder, const QString& name);

 private:
  QHash<QString, QImage> by_key_;
};

}  // namespace vesk
