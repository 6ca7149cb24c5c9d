/*
 * Checks that a mission text and its pictures become the right BMP file on disk, and that a
 * refused snapshot leaves the earlier file as it was. The fixture writes missions and pictures
 * into one temporary folder and the snapshot into another, so the output folder can be listed for
 * leftovers. Tests build a small mission, run it through WriteMapSnapshot, then compare raw header
 * bytes, whole files or the decoded image with values worked out by hand. Two last tests need no
 * files: they cover the output name's ending and the length limit of a path handed to the
 * renderer.
 */
#include "imagery/map_snapshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include "formats/bmp_file.h"
#include "imagery/picture_fixtures.h"
#include "imagery/snapshot_call.h"
#include "platform/errors.h"

namespace vesk {
namespace {

using test::Crlf;
using test::DistinctPicture;
using test::MaskWithBlack;
using test::ReadAllBytes;
using test::SaveBmp;
using test::TempFolder;

// Reads four bytes with no length check, so the caller must first assert that the file is long
// enough.
uint32_t U32At(const std::string& bytes, size_t at) {
  return qFromLittleEndian<quint32>(bytes.data() + at);
}

// A failed decode is recorded but does not stop the test: the null image returned then differs
// from any expected picture, and the optional is never dereferenced while empty.
QImage Decoded(const std::string& bytes) {
  QString reason;
  const std::optional<QImage> image = DecodeBmp(bytes, reason);
  EXPECT_TRUE(image) << reason.toStdString();
  return image.value_or(QImage());
}

// The files in a folder, for checking that nothing was left behind.
QStringList FilesIn(const TempFolder& folder) {
  return QDir(folder.Path()).entryList(QDir::Files, QDir::Name);
}

class MapSnapshotTest : public testing::Test {
 protected:
  // Rewrites m.vol and map.bmp on each call, so read the output before calling again if it is to
  // be compared. The default strip of 1 MiB is larger than the pixel data of the small maps drawn
  // through this helper.
  SnapshotOutcome Snap(const char* mission, int64_t strip_bytes = int64_t{1} << 20,
                       int threads = 0) {
    SnapshotOptions options;
    options.strip_bytes = strip_bytes;
    options.threads = threads;
    return WriteMapSnapshot(game_.Write("m.vol", Crlf(mission)), game_.Path(), Output(), options);
  }
  QString Output() const { return out_.File("map.bmp"); }

  TempFolder game_;
  TempFolder out_;
  // The 3 x 2 size is built into the expected sizes and edges of the tests below; changing it
  // means working those out again.
  const QImage p_ = DistinctPicture(3, 2, 1);
};

TEST_F(MapSnapshotTest, WritesBottomUpRowsWithPaddingBlackWhereNoTileDrawsAndClipsNegatives) {
  SaveBmp(game_, "P.BMP", p_);
  // A tile width and height of 0 take the picture's own size. The first tile therefore spans x 2
  // to 5 and y 1 to 3, which makes the map 5 x 3; the second spans -2 to 1 and -1 to 1, so only
  // its last pixel lies on the map and it adds nothing to the size.
  const SnapshotOutcome outcome = Snap(
      "POLY \"A\",0,0,0,0,\n"
      "TILE 2, 1, 0, 0, 0, 0, 0, \"P.BMP\",\"   \"\n"
      "TILE -2, -1, 3, 2, 0, 0, 0, \"P.BMP\",\"   \"\n");
  EXPECT_TRUE(outcome.skipped_files.empty());
  EXPECT_EQ(outcome.size.width, 5);
  EXPECT_EQ(outcome.size.height, 3);

  const std::string bytes = ReadAllBytes(Output());
  // Fatal on a mismatch, because the checks below index into these bytes.
  ASSERT_EQ(bytes.size(), 54u + 3 * 16) << "rows of 15 bytes padded to 16";
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(U32At(bytes, 2), bytes.size());
  // The pixels start right after the 14-byte file header and the 40-byte info header.
  EXPECT_EQ(U32At(bytes, 10), 54u);
  EXPECT_EQ(U32At(bytes, 18), 5u);
  EXPECT_EQ(U32At(bytes, 22), 3u) << "positive: bottom-up";
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.data() + 28), 24);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(bytes[54 + row * 16 + 15], '\0');

  // QImage equality also compares the format, so the expected image must have the one the decoder
  // returns.
  QImage expected(5, 3, QImage::Format_RGB32);
  expected.fill(Qt::black);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) expected.setPixel(2 + x, 1 + y, p_.pixel(x, y));
  }
  expected.setPixel(0, 0, p_.pixel(2, 1));  // the tile at (-2, -1), cut to the map
  EXPECT_EQ(Decoded(bytes), expected);
}

// How the work is cut up must not show in the bytes. The first run, with one thread and a strip
// that holds the whole picture, is the reference for the others.
TEST_F(MapSnapshotTest, StripsPiecesAndThreadsGiveTheSameFile) {
  SaveBmp(game_, "P.BMP", p_);
  SaveBmp(game_, "K.BMP", DistinctPicture(5, 4, 2));
  SaveBmp(game_, "K.MASK.BMP", MaskWithBlack(5, 4, {{1, 1}}));
  const char* mission =
      "POLY \"A\",0,0,1,0,\n"
      "TILE 0, 0, 41, 23, 1, 0, 0, \"P.BMP\",\"XY \"\n"
      "POLY \"B\",0,0,2,0,\n"
      "TILE 5, 3, 30, 17, -2, -7, 0, \"K.RLE\",\"X  \"\n"
      "TILE 20, 9, 9, 9, 0, 0, 0, \"P.BMP\",\"   \"\n";
  Snap(mission, int64_t{1} << 20, 1);
  const std::string whole = ReadAllBytes(Output());
  // The first tile alone sets the size, as the others end inside it: 41 pixels take 123 bytes,
  // padded to 124, over 23 rows.
  ASSERT_EQ(whole.size(), 54u + 23 * 124);
  struct Case {
    int64_t strip_bytes;
    int threads;
  };
  // With rows of 124 bytes these limits stand for one row, three rows (which do not divide 23
  // evenly) and, for 1 and 50, less than a single row, which must still produce the full file.
  for (const Case& c : {Case{124, 2}, Case{3 * 124, 3}, Case{1, 2}, Case{50, 1}}) {
    SCOPED_TRACE(c.strip_bytes);
    Snap(mission, c.strip_bytes, c.threads);
    EXPECT_EQ(ReadAllBytes(Output()), whole);
  }
  EXPECT_EQ(FilesIn(out_), QStringList{"map.bmp"}) << "no part file is left";
}

TEST_F(MapSnapshotTest, LeavesOutTilesWhosePicturesCannotBeReadAndNamesEachFileOnce) {
  SaveBmp(game_, "P.BMP", p_);
  game_.Write("BAD.BMP", "not a picture");
  const SnapshotOutcome outcome = Snap(
      "POLY \"A\",0,0,0,0,\n"
      "TILE 0, 0, 0, 0, 0, 0, 0, \"BAD.BMP\",\"   \"\n"
      "TILE 0, 0, 0, 0, 0, 0, 0, \"P.BMP\",\"   \"\n"
      "TILE 0, 0, 9, 9, 0, 0, 0, \"Gone.RLE\",\"   \"\n"
      "TILE 1, 1, 0, 0, 0, 0, 0, \"BAD.BMP\",\"   \"\n");
  // BAD.BMP is used by two tiles but listed once, and the missing Gone.RLE is reported under the
  // .BMP name that is looked for. The order of the list is compared too.
  EXPECT_EQ(outcome.skipped_files, (std::vector<std::string>{"BAD.BMP", "Gone.BMP"}));
  EXPECT_EQ(Decoded(ReadAllBytes(Output())), p_) << "only the readable tile gives the map a size";
}

TEST_F(MapSnapshotTest, FailuresWriteNothingAndLeaveTheOldPictureWhole) {
  SaveBmp(game_, "P.BMP", p_);
  SaveBmp(game_, "ONE.BMP", DistinctPicture(1, 1));
  struct Case {
    const char* name;
    const char* mission;  // nullptr: no mission file
    QString game;
    std::string error_start;
  };
  // The tile in "nothing to draw" spans x -9 to -6, wholly left of the origin. In "past 64 bits"
  // the far edges are 1500000000 + 1500000000 = 3000000000, so a row takes 9000000000 bytes and
  // the product, 2.7e19, exceeds even an unsigned 64-bit integer.
  const std::vector<Case> cases = {
      {"mission missing", nullptr, game_.Path(), "Cannot open file \""},
      {"game folder missing", "POLY \"A\",0,0,0,0,\n", game_.File("none"), "Cannot open file \""},
      {"cell no number", "POLY \"A\",0,0,0,0,\nTILE 0, 1q, 0, 0, 0, 0, 0, \"P.BMP\",\"   \"\n",
       game_.Path(), "'1q' is not a valid integer value"},
      {"nothing to draw", "POLY \"A\",0,0,0,0,\nTILE -9, 0, 3, 2, 0, 0, 0, \"P.BMP\",\"   \"\n",
       game_.Path(), "The map has no tile picture to draw"},
      // 70000 x 70000 pixels would be a 14.7 GB file.
      {"past 4 GB", "POLY \"A\",0,0,0,0,\nTILE 0, 0, 70000, 70000, 0, 0, 0, \"ONE.BMP\",\"   \"\n",
       game_.Path(),
       "The map is 70000 x 70000 pixels: its BMP picture would take 14700000054 "
       "bytes, more than the 4 GB"},
      // Its bytes pass the 64 bits they were once counted in.
      {"past 64 bits",
       "POLY \"A\",0,0,0,0,\nTILE 1500000000, 1500000000, 1500000000, 1500000000, 0, 0, 0, "
       "\"ONE.BMP\",\"   \"\n",
       game_.Path(),
       "The map is 3000000000 x 3000000000 pixels: its BMP picture would take "
       "27000000000000000054 bytes, more than the 4 GB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, so that the check after the failure proves this case kept the old
    // content.
    out_.Write("map.bmp", "old");
    const QString mission = c.mission ? game_.Write("m.vol", Crlf(c.mission)) : game_.File("x.vol");
    try {
      WriteMapSnapshot(mission, c.game, Output());
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test;
      // messages that go on with a path need only their fixed beginning here.
      EXPECT_EQ(error.Text().toStdString().rfind(c.error_start, 0), 0u) << error.what();
    }
    EXPECT_EQ(ReadAllBytes(Output()), "old");
    EXPECT_EQ(FilesIn(out_), QStringList{"map.bmp"});
  }
}

// The mission's sizes refuse a map too large for a BMP before a picture is read (the progress
// never passes the start); rows whose files are missing, and maps whose table a load would stop
// in, are left to the load, which decides as before.
TEST_F(MapSnapshotTest, RefusesAMapTooLargeForABmpFromTheTableBeforeAPictureIsRead) {
  SaveBmp(game_, "P.BMP", p_);
  SaveBmp(game_, "ONE.BMP", DistinctPicture(1, 1));
  game_.Write("BAD.BMP", "not a picture");
  struct Case {
    const char* name;
    const char* tiles;
    std::string error_start;  // empty: the snapshot is written
    // The highest progress value heard by the time of the refusal; compared only for errors that
    // begin with "The map is".
    int progress_before_error;
  };
  // Names are matched without regard to case: one.BMP finds ONE.BMP. In the last case the width
  // 70000 and the height 60000 come from different tiles, while the missing file's 90000 and the
  // 99999 high tile of width -5 count for nothing.
  const std::vector<Case> cases = {
      {"too large",
       "TILE 0, 0, 3, 2, 0, 0, 0, \"P.BMP\",\"   \"\n"
       "TILE 0, 0, 70000, 70000, 0, 0, 0, \"one.BMP\",\"   \"\n",
       "The map is 70000 x 70000 pixels: its BMP picture would take 14700000054 bytes", 0},
      {"the large tile's file missing",
       "TILE 0, 0, 70000, 70000, 0, 0, 0, \"GONE.BMP\",\"   \"\n"
       "TILE 0, 0, 3, 2, 0, 0, 0, \"P.BMP\",\"   \"\n",
       "", 0},
      {"the large tile's file no picture",
       "TILE 0, 0, 70000, 70000, 0, 0, 0, \"BAD.BMP\",\"   \"\n"
       "TILE 0, 0, 3, 2, 0, 0, 0, \"P.BMP\",\"   \"\n",
       "", 0},
      {"a cell no number after it",
       "TILE 0, 0, 70000, 70000, 0, 0, 0, \"ONE.BMP\",\"   \"\n"
       "TILE 0, 1q, 3, 2, 0, 0, 0, \"P.BMP\",\"   \"\n",
       "'1q' is not a valid integer value", 0},
      {"a figure's Z no number after it",
       "TILE 0, 0, 70000, 70000, 0, 0, 0, \"ONE.BMP\",\"   \"\n"
       "POLY \"B\",0,0,7z,0,\nTILE 0, 0, 3, 2, 0, 0, 0, \"P.BMP\",\"   \"\n",
       "'7z' is not a valid integer value", 0},
      // The open drops a CR inside a line: 700<CR>00 reads as 70000.
      {"a CR inside a size", "TILE 0, 0, 700\r00, 70000, 0, 0, 0, \"ONE.BMP\",\"   \"\n",
       "The map is 70000 x 70000 pixels", 0},
      // Nothing after a Ctrl+Z is read.
      {"the large tile after the text's end",
       "TILE 0, 0, 3, 2, 0, 0, 0, \"P.BMP\",\"   \"\n\x1a\n"
       "TILE 0, 0, 70000, 70000, 0, 0, 0, \"ONE.BMP\",\"   \"\n",
       "", 0},
      // Each direction takes the farthest edge whose files are found.
      {"the farthest edges from two files, a missing one past them",
       "TILE 0, 0, 70000, 2, 0, 0, 0, \"one.BMP\",\"   \"\n"
       "TILE 0, 0, 3, 60000, 0, 0, 0, \"P.BMP\",\"   \"\n"
       "TILE 0, 0, 90000, 90000, 0, 0, 0, \"GONE.BMP\",\"   \"\n"
       "TILE 0, 0, -5, 99999, 0, 0, 0, \"P.BMP\",\"   \"\n",
       "The map is 70000 x 60000 pixels", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts below 0, so a result of 0 also proves that the progress call was made at least once.
    int heard = -1;
    SnapshotOptions options;
    options.progress = [&heard](int done, int) { heard = std::max(heard, done); };
    const QString mission =
        game_.Write("m.vol", Crlf("POLY \"A\",0,0,0,0,\n" + std::string(c.tiles)));
    try {
      WriteMapSnapshot(mission, game_.Path(), Output(), options);
      EXPECT_EQ(c.error_start, "");
      // In the cases that succeed, the 3 x 2 tile at the origin is the only one drawn, so the map
      // equals its picture.
      EXPECT_EQ(Decoded(ReadAllBytes(Output())), p_);
    } catch (const Error& error) {
      EXPECT_EQ(error.Text().toStdString().rfind(c.error_start, 0), 0u) << error.what();
      // An empty error_start is a prefix of any message, so the check above passes for it; this
      // line is what fails a case that should have been written.
      EXPECT_NE(c.error_start, "");
      if (c.error_start.starts_with("The map is")) {
        EXPECT_EQ(heard, c.progress_before_error);
      }
    }
  }
}

TEST(SnapshotCallTest, TheOutputNameGetsBmpUnlessItEndsSoInAnyCase) {
  struct Case {
    const char* chosen;
    const char* output;
  };
  // Only the ending counts, dot included, and a name that already has it keeps its spelling: "bmp"
  // has no dot and becomes "bmp.bmp".
  for (const Case& c : {Case{"/d/map", "/d/map.bmp"}, Case{"/d/Map.BMP", "/d/Map.BMP"},
                        Case{"/d/map.bmp.txt", "/d/map.bmp.txt.bmp"}, Case{"/d/x.Bmp", "/d/x.Bmp"},
                        Case{"bmp", "bmp.bmp"}}) {
    EXPECT_EQ(SnapshotOutputPath(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.output));
  }
}

// Element 0 holds the byte count and the text starts at element 1, so 255 bytes is the most that
// fits and the last of them sits at index 255.
TEST(SnapshotCallTest, PathsPastTheLengthByteAreRefusedNotCut) {
  const QString fits = QString(255, QChar('a'));
  const std::optional<RendererString> text = RendererPathString(fits);
  ASSERT_TRUE(text);
  EXPECT_EQ((*text)[0], 255);
  EXPECT_EQ((*text)[255], 'a');
  EXPECT_FALSE(RendererPathString(fits + 'a'));
  // Bytes count, not characters: 128 Cyrillic letters take 256 bytes.
  EXPECT_FALSE(RendererPathString(QString(128, QChar(0x0416))));
  // Just under the limit for two-byte letters: 127 x 2 = 254.
  EXPECT_EQ((*RendererPathString(QString(127, QChar(0x0416))))[0], 254);
}

}  // namespace
}  // namespace vesk
