#include "compose/object_picture.h"

#include <QDir>

#include "compose/composition.h"
#include "mapview/bmp_file.h"
#include "mapview/imagery.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vesk {

QImage ReadBmpPicture(const QString& path) {
  QString reason;
  std::optional<QImage> picture = ReadBmpFile(path, kMaxComposePixels, reason);
  if (!picture) ThrowOpenError(QDir::toNativeSeparators(path), reason);
  if (picture->isNull()) {
    ThrowOpenError(QDir::toNativeSeparators(path), QStringLiteral("The picture has no pixels."));
  }
  return *std::move(picture);
}

BackgroundImage ReadBackground(const QString& path, int64_t in_place_from) {
  std::shared_ptr<const InPlaceBmp> in_place = InPlaceBmp::Open(path, kMaxComposePixels);
  if (in_place && int64_t{in_place->Size().width()} * in_place->Size().height() > in_place_from) {
    return {QImage(), std::move(in_place)};
  }
  return {ReadBmpPicture(path), nullptr};
}

QImage ReadObjectPicture(const QString& folder, const QString& name) {
  const QImage picture = ReadBmpPicture(PackageFilePath(folder, name, QStringLiteral(".BMP")));
  // The package picture's fill colour reaches its bottom-left corner: that colour is the key.
  return MakeKeyTransparent(picture, picture.pixel(0, picture.height() - 1));
}

QImage ObjectPictureCache::Get(const QString& folder, const QString& name) {
  const QString key = folder + QChar(0) + name.toUpper();
  auto found = by_key_.constFind(key);
  if (found != by_key_.constEnd()) return *found;
  QImage picture = ReadObjectPicture(folder, name);
  by_key_.insert(key, picture);
  return picture;
}

}  // namespace vesk
