/*
 * Follows a picture from the text of its cells to painted pixels: the kind and file name give the
 * picture and mask files, the mirror cell gives the flips, black probes in the mask give the key
 * colour, and the shift gives the point where tiling starts. The combined operations (mirroring,
 * keying while mirroring, tiling, painting) are held against plainer steps that must give the same
 * pixels. Key colours carry state from one picture to the next through KeyColourTracker, so there
 * the order of calls matters.
 */
#include "imagery/imagery.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <climits>

#include "imagery/picture_fixtures.h"

namespace vesk {
namespace {

using test::DistinctPicture;
using test::FixtureColour;
using test::MaskWithBlack;

// For RLE the name is kept through its first "." and "BMP" or "MASK.BMP" is added: "a.b.RLE" keeps
// "a." and gives "a.BMP". Without a dot nothing is kept, which is why "NODOT" gives plain "BMP".
TEST(PictureLookupTest, FilesFollowTheKind) {
  struct Case {
    const char* kind;
    const char* file;
    PictureKind want_kind;
    const char* want_picture;
    const char* want_mask;
  };
  const Case cases[] = {
      {"BMP", "A.BMP", PictureKind::kBmp, "A.BMP", ""},
      {"BMP", "dir\\A.rle", PictureKind::kBmp, "dir\\A.rle", ""},  // the cell's own file
      {"RLE", "A.RLE", PictureKind::kRle, "A.BMP", "A.MASK.BMP"},
      {"RLE", "a.b.RLE", PictureKind::kRle, "a.BMP", "a.MASK.BMP"},  // up to the first "."
      {"RLE", "NODOT", PictureKind::kRle, "BMP", "MASK.BMP"},
      {"bmp", "A.bmp", PictureKind::kNone, "", ""},  // compared exactly
      {"TGA", "A.TGA", PictureKind::kNone, "", ""},
      {"", "", PictureKind::kNone, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.file);
    const PictureFiles files = LookUpPictureFiles(c.kind, c.file);
    EXPECT_EQ(files.kind, c.want_kind);
    EXPECT_EQ(files.picture, c.want_picture);
    EXPECT_EQ(files.mask, c.want_mask);
  }
}

// Each position is read on its own: an "X" counts only as the first character and a "Y" only as
// the second, so " Y " still flips top to bottom while "YX" flips nothing. Lower case does not
// count.
TEST(MirrorTest, FirstCharacterXSecondY) {
  struct Case {
    const char* cell;
    bool left_right;
    bool top_bottom;
  };
  const Case cases[] = {{"XY", true, true},   {"XY ", true, true}, {"X", true, false},
                        {"X-", true, false},  {"-Y", false, true}, {"--", false, false},
                        {"", false, false},   {"Y", false, false}, {"xy", false, false},
                        {" Y ", false, true}, {"YX", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const Mirror mirror = ReadMirror(c.cell);
    EXPECT_EQ(mirror.left_right, c.left_right);
    EXPECT_EQ(mirror.top_bottom, c.top_bottom);
  }
}

TEST(FlipBitmapTest, SwapsColumnsOrRowsInEveryColourMode) {
  // Odd sizes: the middle column or row swaps with itself.
  const QImage original = DistinctPicture(5, 3, 1);
  struct Mode {
    QImage::Format format;
    QImage::Format after;
  };
  const Mode modes[] = {{QImage::Format_RGB32, QImage::Format_RGB32},
                        {QImage::Format_RGB888, QImage::Format_RGB888},
                        {QImage::Format_ARGB32, QImage::Format_RGB888},
                        {QImage::Format_Indexed8, QImage::Format_RGB888}};
  // RGB32 and RGB888 keep their format through a flip; the other two modes come out as RGB888, so
  // a caller cannot rely on an alpha channel or a colour table afterwards.
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.format);
    const QImage source = original.convertToFormat(mode.format);
    QImage horizontal = source;
    FlipBitmap(horizontal, true);
    QImage vertical = source;
    FlipBitmap(vertical, false);
    EXPECT_EQ(horizontal.format(), mode.after);
    EXPECT_EQ(vertical.format(), mode.after);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        // In a width of 5, column 0 takes column 4 and column 2 keeps its own pixels.
        EXPECT_EQ(horizontal.pixel(x, y), source.pixel(4 - x, y)) << x << "," << y;
        EXPECT_EQ(vertical.pixel(x, y), source.pixel(x, 2 - y)) << x << "," << y;
      }
    }
  }
  QImage shared = original;
  // QImage copies share their pixels until one is written, so the flip has to detach before it
  // changes any.
  FlipBitmap(shared, true);
  EXPECT_EQ(original.pixel(0, 0), FixtureColour(0, 0, 1)) << "a flip must not reach a copy";
  QImage empty;
  FlipBitmap(empty, true);
  EXPECT_TRUE(empty.isNull());
}

TEST(FlipBitmapTest, MirroredGivesWhatTheFlipsGive) {
  for (QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_ARGB32}) {
    const QImage source = DistinctPicture(5, 4).convertToFormat(format);
    for (const Mirror mirror : {Mirror{true, false}, Mirror{false, true}, Mirror{true, true}}) {
      SCOPED_TRACE(testing::Message() << format << " " << mirror.left_right << mirror.top_bottom);
      QImage flipped = source;
      if (mirror.left_right) FlipBitmap(flipped, true);
      if (mirror.top_bottom) FlipBitmap(flipped, false);
      // QImage equality covers the format as well as the pixels, so for ARGB32 a mirrored picture
      // must also come out as the RGB888 that the flips leave.
      EXPECT_EQ(Mirrored(source, mirror), flipped);
    }
  }
  const QImage source = DistinctPicture(4, 4);
  EXPECT_EQ(Mirrored(source, {true, true}).pixel(1, 2), source.pixel(2, 1));
  EXPECT_EQ(Mirrored(source, {}).cacheKey(), source.cacheKey()) << "no flip, no copy";
}

// A mask is probed at 1 and at its size less 1, clockwise from the top left: for 4 x 4 at (1,1),
// (3,1), (3,3), (1,3). The first black probe only names a corner; the key is the picture's pixel
// at that corner, worked out from the picture's size. A 6 x 6 mask black at (5,1) therefore names
// (3,1) in a 4 x 4 picture.
TEST(KeyColourTest, FirstBlackProbeNamesThePictureCorner) {
  const QImage picture = DistinctPicture(4, 4);
  struct Case {
    const char* name;
    QImage mask;
    std::optional<QPoint> corner;
  };
  const Case cases[] = {
      {"top left probe", MaskWithBlack(4, 4, {{1, 1}, {3, 1}}), QPoint(1, 1)},
      {"top right when top left is white", MaskWithBlack(4, 4, {{3, 1}}), QPoint(3, 1)},
      {"probes go clockwise", MaskWithBlack(4, 4, {{1, 3}, {3, 3}}), QPoint(3, 3)},
      {"bottom left last", MaskWithBlack(4, 4, {{1, 3}}), QPoint(1, 3)},
      {"probes use 1, not 0", MaskWithBlack(4, 4, {{0, 0}, {0, 3}, {3, 0}}), std::nullopt},
      {"no black probe", MaskWithBlack(4, 4, {}), std::nullopt},
      // The corner is taken with the picture's own size, not the mask's.
      {"larger mask", MaskWithBlack(6, 6, {{5, 1}}), QPoint(3, 1)},
      {"no mask pixels", QImage(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QRgb> key = FindKeyColour(c.mask, picture);
    ASSERT_EQ(key.has_value(), c.corner.has_value());
    if (key) {
      EXPECT_EQ(*key, picture.pixel(*c.corner));
    }
  }
  // A black probe whose corner the picture lacks decides all the same: no key.
  EXPECT_EQ(FindKeyColour(MaskWithBlack(4, 4, {{1, 1}, {3, 1}}), DistinctPicture(1, 1)),
            std::nullopt);
}

TEST(KeyColourTest, TrackerKeepsTheLastKeyBlackBeforeAny) {
  const QImage picture = DistinctPicture(4, 4, 2);
  const QImage no_black = MaskWithBlack(4, 4, {});
  // One tracker serves all the calls because each answer can depend on the earlier ones: a mask
  // with no black probe repeats the last key found, or black when there is none yet.
  KeyColourTracker keys;
  EXPECT_EQ(keys.Next(no_black, picture), qRgb(0, 0, 0));
  EXPECT_EQ(keys.Next(MaskWithBlack(4, 4, {{3, 3}}), picture), picture.pixel(3, 3));
  EXPECT_EQ(keys.Next(no_black, picture), picture.pixel(3, 3));
  EXPECT_EQ(keys.Next(MaskWithBlack(4, 4, {{1, 1}}), picture), picture.pixel(1, 1));
}

TEST(KeyColourTest, KeyPixelsBecomeTransparent) {
  QImage picture = DistinctPicture(4, 4);
  picture.setPixel(0, 0, qRgb(255, 0, 255));
  picture.setPixel(2, 3, qRgb(255, 0, 255));
  const QImage keyed = MakeKeyTransparent(picture, qRgb(255, 0, 255));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool key = (x == 0 && y == 0) || (x == 2 && y == 3);
      EXPECT_EQ(qAlpha(keyed.pixel(x, y)), key ? 0 : 255) << x << "," << y;
      // For a key pixel only the alpha is checked; the others must keep their exact colour too.
      if (!key) {
        EXPECT_EQ(keyed.pixel(x, y), picture.pixel(x, y));
      }
    }
  }
}

// The load makes a mirrored keyed picture in one pass, and an extraction copy takes its opaque
// picture back from the keyed one: both must give exactly the pixels of the plain steps.
TEST(KeyColourTest, MirroredKeyingAndRestoringGiveThePlainStepsPixels) {
  QImage picture = DistinctPicture(5, 3);
  const QRgb key = qRgb(255, 0, 255);
  // The key pixels lie off the centre so that a wrong mirror moves them visibly: flipped left to
  // right, (0,0) goes to (4,0) and (4,1) to (0,1).
  picture.setPixel(0, 0, key);
  picture.setPixel(4, 1, key);
  for (const Mirror mirror :
       {Mirror{}, Mirror{true, false}, Mirror{false, true}, Mirror{true, true}}) {
    SCOPED_TRACE(testing::Message() << mirror.left_right << mirror.top_bottom);
    const QImage opaque = Mirrored(picture, mirror);
    const QImage keyed = MakeKeyTransparent(picture, mirror, key);
    EXPECT_EQ(keyed, MakeKeyTransparent(opaque, key));
    // Transparent pixels get the key colour back, so the key passed here must be the one the
    // picture was keyed with.
    const QImage restored = RestoreKeyColour(keyed, key);
    EXPECT_EQ(restored.format(), QImage::Format_RGB32);
    EXPECT_EQ(restored, opaque);
  }
}

// A shift of zero or more is negated. A negative one has the size added once, and a positive sum
// is then negated: -10 + 64 = 54 starts at -54, while -100 + 64 = -36 is used as it stands. The
// start is thus never right of 0 in these cases. INT_MIN with size -1 shows why the result is 64
// bits wide.
TEST(TileStartTest, NegativeShiftsAddTheSize) {
  struct Case {
    int32_t shift;
    int32_t size;
    int64_t start;
  };
  const Case cases[] = {
      {10, 64, -10},
      {-10, 64, -54},
      {-100, 64, -36},
      {0, 64, 0},
      {-10, 150, -140},  // the refresh passes the tile's width
      {-64, 64, 0},
      {-10, 0, -10},
      {INT_MIN, 0, int64_t{INT_MIN}},
      {INT_MIN, -1, int64_t{INT_MIN} - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TileStart(c.shift, c.size), c.start) << c.shift << " " << c.size;
  }
}

// The drawing loop as the rule states it, one pixel at a time.
void DirectTile(QImage& target, const QImage& stamp, int64_t sx, int64_t sy, int pw, int ph) {
  const int w = target.width();
  const int h = target.height();
  int64_t x = sx;
  int64_t y = sy;
  do {
    for (int v = 0; v < stamp.height(); ++v) {
      for (int u = 0; u < stamp.width(); ++u) {
        if (x + u >= 0 && x + u < w && y + v >= 0 && y + v < h) {
          target.setPixel(static_cast<int>(x + u), static_cast<int>(y + v), stamp.pixel(u, v));
        }
      }
    }
    // The move to the next row comes only after a stamp at or past the right edge; that stamp is
    // clipped away.
    if (x < w) {
      x += pw;
    } else {
      x = sx;
      y += ph;
    }
  } while (y <= h);
}

TEST(TilingTest, PictureRepeatsFromTheStartPoint) {
  // 64 x 64 in 150 x 100 with no shift: drawn at x = 0, 64, 128 on the rows y = 0 and 64.
  const QImage picture = DistinctPicture(64, 64, 3);
  QImage target(150, 100, QImage::Format_RGB32);
  target.fill(Qt::white);
  TileInto(target, picture, 0, 0);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 150; ++x) {
      ASSERT_EQ(target.pixel(x, y), picture.pixel(x % 64, y % 64)) << x << "," << y;
    }
  }
  // sh.left -10 starts at -54: column 0 shows the picture's column 54.
  TileInto(target, picture, -54, -10);
  EXPECT_EQ(target.pixel(0, 0), picture.pixel(54, 10));
  // The next copy begins at -54 + 64 = 10 across and -10 + 64 = 54 down.
  EXPECT_EQ(target.pixel(10, 54), picture.pixel(0, 0));
  EXPECT_EQ(target.pixel(149, 99), picture.pixel((149 + 54) % 64, (99 + 10) % 64));
}

TEST(TilingTest, MatchesTheDrawingLoop) {
  struct Case {
    int stamp_w, stamp_h, step_w, step_h;
    int64_t sx, sy;
    QImage::Format target_format;
  };
  const Case cases[] = {
      {4, 4, 4, 4, 0, 0, QImage::Format_RGB32},
      {4, 4, 4, 4, -1, -3, QImage::Format_RGB32},
      {4, 4, 4, 4, -13, -6, QImage::Format_RGB888},
      {3, 5, 3, 5, -7, -2, QImage::Format_ARGB32_Premultiplied},
      {4, 4, 4, 4, 2, 1, QImage::Format_RGB32},  // a start inside leaves the edge untouched
      {4, 4, 4, 4, -1000003, -999, QImage::Format_RGB32},
      {6, 5, 4, 4, -5, -2, QImage::Format_RGB32},  // a mask larger than its picture overlaps
      {2, 3, 4, 4, -1, -1, QImage::Format_RGB32},  // a smaller one leaves gaps
      {4, 4, 4, 4, 17, 0, QImage::Format_RGB32},   // starts past the right edge: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stamp_w << "x" << c.stamp_h << " step " << c.step_w << "x"
                                    << c.step_h << " at " << c.sx << "," << c.sy);
    const QImage stamp = DistinctPicture(c.stamp_w, c.stamp_h, 1);
    QImage want(13, 11, c.target_format);
    want.fill(Qt::white);
    QImage got = want;
    // The loop itself cannot run a million steps per pixel row in a test; a start point a whole
    // number of steps further left draws the same pixels.
    const int64_t near_x = c.sx < -100 ? c.sx % c.step_w : c.sx;
    const int64_t near_y = c.sy < -100 ? c.sy % c.step_h : c.sy;
    DirectTile(want, stamp, near_x, near_y, c.step_w, c.step_h);
    TileInto(got, stamp, c.sx, c.sy, c.step_w, c.step_h);
    EXPECT_EQ(got, want);
  }
}

TEST(TilingTest, NothingToTileLeavesTheTarget) {
  QImage target(8, 8, QImage::Format_RGB32);
  target.fill(Qt::white);
  const QImage before = target;
  TileInto(target, QImage(), 0, 0);
  // A step of 0 would never move on, so it has to be turned away before any loop.
  TileInto(target, DistinctPicture(4, 4), 0, 0, 0, 4);
  EXPECT_EQ(target, before);
}

// Paints a tile of w x h placed at `at` into a scene-sized image, as a map item would.
QImage PaintAt(const QImage& background, QPoint at, const QRectF& exposed, const QImage& picture,
               int64_t sx, int64_t sy, int w, int h) {
  QImage scene = background;
  QPainter painter(&scene);
  // After the translation the exposed rectangle and the start point are both in the tile's own
  // coordinates.
  painter.translate(at);
  PaintTiled(painter, exposed, picture, sx, sy, w, h);
  return scene;
}

TEST(TilingTest, PaintingEqualsTheTiledBitmap) {
  const QImage picture = DistinctPicture(5, 3, 4);
  QImage background(40, 30, QImage::Format_RGB32);
  background.fill(Qt::white);
  const QPoint at(7, 5);
  const int w = 23;
  const int h = 17;
  struct Case {
    int64_t sx, sy;
  };
  for (const Case c :
       {Case{0, 0}, Case{-1, -1}, Case{-3, -2}, Case{-54, -10}, Case{-1000001, -7}}) {
    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
    // The tile needs no fill: its pixels start out undefined, but each start here is at or left of
    // and above 0, so the tiling covers them all.
    QImage tile(w, h, QImage::Format_RGB32);
    TileInto(tile, picture, c.sx, c.sy);
    QImage want = background;
    // The temporary painter ends with this statement, so `want` is finished before it is compared.
    QPainter(&want).drawImage(at, tile);

    // The background is larger than the tile on every side, so comparing whole scenes also catches
    // paint outside it.
    EXPECT_EQ(PaintAt(background, at, QRectF(0, 0, w, h), picture, c.sx, c.sy, w, h), want);
    // An exposed rectangle larger than the tile paints the tile only.
    EXPECT_EQ(PaintAt(background, at, QRectF(-5, -5, 100, 100), picture, c.sx, c.sy, w, h), want);
    // Part of it: the same pixels inside that part, nothing outside.
    const QRect part(3, 2, 9, 6);
    QImage want_part = background;
    QPainter(&want_part).drawImage(part.translated(at), tile, part);
    EXPECT_EQ(PaintAt(background, at, QRectF(part), picture, c.sx, c.sy, w, h), want_part);
  }
}

TEST(TilingTest, PaintingAKeyedPictureShowsWhatLiesBelow) {
  QImage picture = DistinctPicture(4, 4);
  const QRgb key = qRgb(255, 0, 255);
  picture.setPixel(1, 2, key);
  const QImage keyed = MakeKeyTransparent(picture, key);
  QImage background(10, 10, QImage::Format_RGB32);
  background.fill(qRgb(0, 128, 0));
  const QImage scene =
      PaintAt(background, QPoint(0, 0), QRectF(0, 0, 10, 10), keyed, -1, 0, 10, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // With the start at -1 the scene's column 0 shows the picture's column 1, so the key pixel
      // (1,2) lets the green through at x = 0, 4, 8 and y = 2, 6.
      const QRgb source = picture.pixel((x + 1) % 4, y % 4);
      EXPECT_EQ(scene.pixel(x, y), source == key ? qRgb(0, 128, 0) : source) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vesk
