#pragma once

// Object packages made for the library's tests, as the extraction writes them: a package text with
// its header, POLY and TILE lines, a package picture and a picture folder.

#include <QDir>
#include <QImage>
#include <string>

#include "imagery/picture_fixtures.h"
#include "test_support.h"

namespace vesk::test {

// A package picture: a white fill (which reaches the bottom-left corner, the key colour) around
// a block of `colour`.
inline QImage PackagePictureOf(int width, int height, QRgb colour = qRgb(200, 0, 0)) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = height / 4; y < height - height / 4; ++y) {
    for (int x = width / 4; x < width - width / 4; ++x) picture.setPixel(x, y, colour);
  }
  return picture;
}

// The text of a package of `figures` POLY statements with `tiles` TILE lines between them.
inline std::string PackageText(int figures, int tiles) {
  std::string text = ";100,50,0\n";
  for (int t = 0; t < tiles; ++t) {
    text += "TILE " + std::to_string(t * 10) + ",0,32,32,0,0,0,\"A.BMP\",\"   \"\n";
  }
  for (int f = 0; f < figures; ++f)
    text += "POLY \"HOUSE!\"," + std::to_string(f) + ",0,5,30,0,2\n";
  return Crlf(text);
}

// Writes the package `base` (a path below the folder, without extension): its text, its picture
// (unless `width` is 0) and its picture folder. Returns the package text's path.
inline QString WritePackage(const TempFolder& folder, const QString& base, int figures, int tiles,
                            int width = 40, int height = 30, QRgb colour = qRgb(200, 0, 0)) {
  const QString text = folder.Write(base + ".txt", PackageText(figures, tiles));
  if (width > 0) folder.Write(base + ".bmp", BmpBytes(PackagePictureOf(width, height, colour)));
  QDir().mkpath(folder.File(base + "_WAD"));
  return text;
}

}  // namespace vesk::test
