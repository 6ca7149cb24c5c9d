#pragma once

// Small pictures for the map view tests, drawn here and saved as BMP files into a TempFolder.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

#include "imagery/picture_store.h"
#include "mission/tile_table.h"
#include "test_support.h"

namespace vesk::test {

// A colour that tells the pixel (x, y) of picture `seed` apart from every other such pixel.
inline QRgb FixtureColour(int x, int y, int seed) {
  return qRgb(5 + 7 * x % 250, 5 + 7 * y % 250, 20 + 20 * seed);
}

// A w x h picture whose every pixel has its own FixtureColour.
inline QImage DistinctPicture(int w, int h, int seed = 0) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, FixtureColour(x, y, seed));
  }
  return image;
}

// A w x h mask, white except for the listed black points.
inline QImage MaskWithBlack(int w, int h, std::initializer_list<QPoint> black) {
  QImage mask(w, h, QImage::Format_RGB32);
  mask.fill(Qt::white);
  for (const QPoint& p : black) mask.setPixel(p, qRgb(0, 0, 0));
  return mask;
}

// The bytes of a picture saved as a 24-bit BMP file.
inline std::string BmpBytes(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  return data.toStdString();
}

inline QString SaveBmp(const TempFolder& folder, const QString& name, const QImage& image) {
  return folder.Write(name, BmpBytes(image));
}

// A tile table holding exactly these data rows (row 1 first).
inline TileTable MakeTable(std::vector<TileRow> rows) {
  TileTable table;
  if (!rows.empty()) table.SetRows(std::move(rows));
  return table;
}

// A row from its eleven cells: X, Y, Width, Height, sh.left, sh.up, light, file, mirror, format,
// Object.
inline TileRow Row(std::initializer_list<const char*> cells) {
  TileRow row;
  int col = 0;
  for (const char* cell : cells) row[col++] = cell;
  return row;
}

// A fixture with a game folder holding three 4 x 4 pictures: a BMP picture A, an RLE picture B
// whose mask is black at `b_black`, and an RLE picture C whose mask has no black probe; and a
// picture store reading from that folder.
class PictureGameTest : public testing::Test {
 protected:
  explicit PictureGameTest(QPoint b_black) : b_mask_(MaskWithBlack(4, 4, {b_black})) {
    SaveBmp(game_, "A.BMP", a_);
    SaveBmp(game_, "B.BMP", b_);
    SaveBmp(game_, "B.MASK.BMP", b_mask_);
    SaveBmp(game_, "C.BMP", c_);
    SaveBmp(game_, "C.MASK.BMP", MaskWithBlack(4, 4, {}));
  }

  TempFolder game_;
  const QImage a_ = DistinctPicture(4, 4, 1);
  const QImage b_ = DistinctPicture(4, 4, 2);
  const QImage b_mask_;
  const QImage c_ = DistinctPicture(4, 4, 3);
  PictureStore store_{game_.Path()};
};

}  // namespace vesk::test
