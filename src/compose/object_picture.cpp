/*
 * Loads the pictures used for compositing: a background, decoded whole or read in place from its
 * file, and object pictures with their key colour made transparent. Object pictures go from a path
 * lookup through the BMP reader to the keying step, and the cache keeps the finished result. Read
 * failures leave as exceptions, so a returned picture has pixels; the placeholder is drawn without
 * reading a file.
 */
#include "compose/object_picture.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "compose/composition.h"
#include "formats/bmp_file.h"
#include "imagery/imagery.h"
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
  // Widening one factor first makes the product 64-bit. With the default limit, 4096 × 4096 is
  // exactly 16777216 and is still decoded; 4097 × 4096 is read in place. A null `in_place` falls
  // through to decoding, which also reports the errors.
  if (in_place && int64_t{in_place->Size().width()} * in_place->Size().height() > in_place_from) {
    return {QImage(), std::move(in_place)};
  }
  return {ReadBmpPicture(path), nullptr};
}

namespace {

QImage ReadObjectPictureFile(const QString& path) {
  // ReadBmpPicture throws on a null picture, so row height - 1 exists for the key pixel.
  const QImage picture = ReadBmpPicture(path);
  // The package picture's fill colour reaches its bottom-left corner: that colour is the key.
  return MakeKeyTransparent(picture, picture.pixel(0, picture.height() - 1));
}

}  // namespace

QImage ReadObjectPicture(const QString& folder, const QString& name) {
  return ReadObjectPictureFile(PackageFilePath(folder, name, QStringLiteral(".BMP")));
}

QImage PlaceholderPicture(const QString& name) {
  const QFont font;
  const QFontMetrics metrics(font);
  constexpr int kMargin = 8;
  // A name 20 pixels wide gives 20 + 16 = 36, raised to 64; one wider than 1008 is held at 1024
  // and loses its ends.
  const int width = std::clamp(metrics.horizontalAdvance(name) + 2 * kMargin, 64, 1024);
  const int height = std::max(metrics.height() + 2 * kMargin, 40);
  QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor(255, 255, 225));
  QPainter painter(&picture);
  painter.setPen(QPen(QColor(200, 0, 0), 2, Qt::DashLine));
  // The 2-pixel pen is centred on the outline, so the inset of 1 keeps the whole stroke inside: at
  // width 64 the sides run at 1 and 63 and cover 0 to 64.
  painter.drawRect(QRectF(1, 1, width - 2, height - 2));
  painter.setPen(Qt::black);
  painter.setFont(font);
  painter.drawText(picture.rect(), Qt::AlignCenter, name);
  return picture;
}

QImage ObjectPictureCache::Get(const QString& folder, const QString& name) {
  // Keyed by the file found: names that differ only in letter case are two packages wherever the
  // file system tells them apart, and one where it does not.
  const QString path = PackageFilePath(folder, name, QStringLiteral(".BMP"));
  auto found = by_path_.constFind(path);
  if (found != by_path_.constEnd()) return *found;
  // A failed read throws before the insert, so nothing is cached and a later call tries the file
  // again.
  QImage picture = ReadObjectPictureFile(path);
  by_path_.insert(path, picture);
  return picture;
}

}  // namespace vesk
