// "Extract selected" as one operation: what it writes, in which order, and where it stops.

#include "extract/extraction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "imagery/picture_fixtures.h"
#include "mission/mission_document.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::Crlf;
using test::ReadAllBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs ExtractObjects against a temporary folder and reads back the text, the BMP and the _WAD
// folder it leaves there. Each test calls Open first, which builds the mission, the tile table and
// the game files and points the shared request at them. The test then fills in tiles, polys and
// copies, runs the extraction and compares the results. The failure tests also check which outputs
// already exist when the error arrives, and so pin the order of the steps.
constexpr QRgb kChosen = 0xFF336699u;

// POLY 0 HUT1 with tiles 0 and 1, its companion HUT1EXP1 (tile 2), ROCK7 (tile 3, whose picture
// is missing), WELL (tile 4).
constexpr std::string_view kMission =
    "POLY \"HUT1\",0,0,2,5,0,2\n"
    "TILE 10,20,4,4,0,0,0,\"A.BMP\",\"   \"\n"
    "TILE 12,22,4,4,0,0,0,\"B.RLE\",\"   \"\n"
    "POLY \"HUT1EXP1\",0,0,1,1,0,1\n"
    "TILE 0,0,4,4,0,0,0,\"C.BMP\",\"   \"\n"
    "POLY \"ROCK7\",0,0,-4,5,0,1\n"
    "TILE 30,40,4,4,0,0,0,\"GONE.BMP\",\"   \"\n"
    "POLY \"WELL\",0,0,3,5,0,1\n"
    "TILE 50,50,4,4,0,0,0,\"D.BMP\",\"   \"\n";

class ExtractionTest : public ::testing::Test {
 protected:
  // The position of a name in files becomes its tile number, so the list must follow the order of
  // the TILE lines in the mission. GONE.BMP is in the table but is not written to the game folder,
  // which makes it the missing picture.
  void Open(std::string_view mission, std::vector<const char*> files) {
    doc_.lines = SplitMissionLines(mission);
    IndexMission(doc_);
    std::vector<TileRow> rows;
    for (const char* file : files)
      rows.push_back(test::Row({"0", "0", "4", "4", "0", "0", "0", file}));
    table_ = test::MakeTable(rows);
    // Each source file holds its own name as content, so a copied file can be traced to its
    // source. B.RLE is not written; the B.BMP and B.MASK.BMP beside it are what the extraction
    // copies for that tile.
    for (const char* name : {"A.BMP", "B.BMP", "B.MASK.BMP", "C.BMP", "D.BMP"}) {
      root_.Write(QStringLiteral("game/") + name, name);
    }
    // The request holds pointers to the fixture's own document and table, so a later change to
    // either is seen by the next run.
    request_.doc = &doc_;
    request_.table = &table_;
    request_.game_folder = root_.File("game");
    request_.base_path = root_.File("house.txt");
    // The counter lets a test tell that the colour was asked for once, or that a run ended without
    // asking.
    request_.ask_fill_colour = [this]() -> std::optional<QRgb> {
      ++colour_asked_;
      return kChosen;
    };
  }

  QString Package(const char* suffix) const {
    return root_.File(QStringLiteral("house.txt") + suffix);
  }

  QStringList WadFiles() const {
    return QDir(Package("_WAD")).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }

  QImage Picture() const {
    return QImage::fromData(QByteArray::fromStdString(ReadAllBytes(Package(".bmp"))), "BMP");
  }

  // Width and height come from the picture, so the copy shows it exactly once. A null mask leaves
  // the copy opaque; a test that needs another size changes the fields afterwards.
  static ExtractionCopy Copy(int32_t tile, int32_t x, int32_t y, QImage picture, QImage mask = {}) {
    ExtractionCopy copy;
    copy.tile = tile;
    copy.x = x;
    copy.y = y;
    copy.width = picture.width();
    copy.height = picture.height();
    copy.picture = picture;
    copy.has_mask_copy = !mask.isNull();
    copy.mask = mask;
    return copy;
  }

  test::TempFolder root_;
  MissionDocument doc_;
  TileTable table_;
  ExtractionRequest request_;
  int colour_asked_ = 0;
};

TEST_F(ExtractionTest, WritesTextPictureAndPictureFolder) {
  Open(kMission, {"A.BMP", "B.RLE", "C.BMP", "GONE.BMP", "D.BMP"});
  const QImage a = test::DistinctPicture(4, 4, 1);
  const QImage b = test::DistinctPicture(4, 4, 2);
  const QImage mask = test::MaskWithBlack(4, 4, {{0, 0}});
  // Tile 4 before tile 0 shows that the text keeps the request's order instead of sorting, and the
  // repeated POLY 0 shows that repeats are written again.
  request_.tiles = {4, 0};
  request_.polys = {0, 2, 0};
  // Any order: the picture takes them by tile number, so tile 1 lies over tile 0.
  request_.copies = {Copy(3, 30, 40, a), Copy(1, 12, 22, b, mask), Copy(0, 10, 20, a)};
  request_.scroll_x = 500;  // not used: the package has a picture
  const ExtractionOutcome outcome = ExtractObjects(request_);

  // The header holds the left and top of the picture's box, 10 and 20, then -4, the lowest Z among
  // the chosen POLYs (2, -4, 2). Single tiles come next, then the POLYs. The companion HUT1EXP1
  // follows HUT1 the first time only; the second HUT1 block stands without it.
  EXPECT_EQ(ReadAllBytes(Package(".txt")), Crlf(";10,20,-4\n"
                                                "TILE 50,50,4,4,0,0,0,\"D.BMP\",\"   \"\n"
                                                "TILE 10,20,4,4,0,0,0,\"A.BMP\",\"   \"\n"
                                                "POLY \"HUT!\",0,0,2,5,0,2\n"
                                                "TILE 10,20,4,4,0,0,0,\"A.BMP\",\"   \"\n"
                                                "TILE 12,22,4,4,0,0,0,\"B.RLE\",\"   \"\n"
                                                "POLY \"HUT!EXP1\",0,0,1,1,0,1\n"
                                                "TILE 0,0,4,4,0,0,0,\"C.BMP\",\"   \"\n"
                                                "POLY \"ROCK!\",0,0,-4,5,0,1\n"
                                                "TILE 30,40,4,4,0,0,0,\"GONE.BMP\",\"   \"\n"
                                                "POLY \"HUT!\",0,0,2,5,0,2\n"
                                                "TILE 10,20,4,4,0,0,0,\"A.BMP\",\"   \"\n"
                                                "TILE 12,22,4,4,0,0,0,\"B.RLE\",\"   \"\n"));

  EXPECT_TRUE(outcome.picture_written);
  EXPECT_EQ(colour_asked_, 1);
  const QImage picture = Picture();
  // The copies span x from 10 to 34 and y from 20 to 44, hence 24 by 24. Picture coordinates are
  // map coordinates less (10, 20), so tile 1 at (12, 22) starts at (2, 2) and tile 3 at (20, 20).
  ASSERT_EQ(picture.size(), QSize(24, 24));
  EXPECT_EQ(picture.pixel(0, 0), a.pixel(0, 0));
  EXPECT_EQ(picture.pixel(2, 2), a.pixel(2, 2));  // under the black mask pixel of tile 1
  // Both tiles cover this point: it is (3, 3) of tile 0 and (1, 1) of tile 1. The higher tile
  // number wins, although the request lists tile 1 first.
  EXPECT_EQ(picture.pixel(3, 3), b.pixel(1, 1));
  EXPECT_EQ(picture.pixel(20, 20), a.pixel(0, 0));
  EXPECT_EQ(picture.pixel(10, 0), kChosen);

  // Companion tiles are not copied; the missing picture is named once although its POLY is not
  // chosen twice, and the copies of HUT1's files are made whatever the repeats.
  EXPECT_THAT(WadFiles(), ElementsAre("A.BMP", "B.BMP", "B.MASK.BMP", "D.BMP"));
  EXPECT_EQ(ReadAllBytes(Package("_WAD/B.MASK.BMP")), "B.MASK.BMP");
  EXPECT_THAT(outcome.missing_files, ElementsAre("GONE.BMP"));
}

TEST_F(ExtractionTest, NothingShownGivesTextAtTheScrollPositionAndAnEmptyFolder) {
  Open(kMission, {"A.BMP", "B.RLE", "C.BMP", "GONE.BMP", "D.BMP"});
  // With no tiles, POLYs or copies the run still succeeds: the header falls back to the scroll
  // position and a Z of 0.
  ExtractionOutcome outcome = ExtractObjects(request_);
  EXPECT_EQ(ReadAllBytes(Package(".txt")), ";0,0,0\r\n");
  EXPECT_FALSE(outcome.picture_written);
  EXPECT_FALSE(QFileInfo::exists(Package(".bmp")));
  EXPECT_TRUE(QFileInfo(Package("_WAD")).isDir());
  EXPECT_THAT(WadFiles(), IsEmpty());

  // Copies of no size show nothing: still no picture, and no colour is asked for.
  request_.polys = {3};
  request_.scroll_x = 30;
  request_.scroll_y = 40;
  ExtractionCopy flat = Copy(4, 50, 50, test::DistinctPicture(4, 4));
  flat.height = 0;
  request_.copies = {flat};
  // The second run uses the same base path, so it must accept the _WAD folder left by the first
  // and replace the old text. WELL has no number in its name, so its mark goes to the end of the
  // line as ";!".
  outcome = ExtractObjects(request_);
  EXPECT_EQ(
      ReadAllBytes(Package(".txt")),
      Crlf(";30,40,3\nPOLY \"WELL\",0,0,3,5,0,1;!\nTILE 50,50,4,4,0,0,0,\"D.BMP\",\"   \"\n"));
  EXPECT_FALSE(QFileInfo::exists(Package(".bmp")));
  EXPECT_EQ(colour_asked_, 0);
  EXPECT_THAT(WadFiles(), ElementsAre("D.BMP"));
}

TEST_F(ExtractionTest, CancelledOrAbsentColourDialogFillsWhite) {
  Open(kMission, {"A.BMP", "B.RLE", "C.BMP", "GONE.BMP", "D.BMP"});
  const QImage dot = test::DistinctPicture(1, 1);
  // The dots sit at x 0 and 5, giving a picture 6 by 1. Pixel (2, 0) lies in the gap and can only
  // show the fill.
  request_.copies = {Copy(0, 0, 0, dot), Copy(1, 5, 0, dot)};
  request_.ask_fill_colour = [] { return std::optional<QRgb>(); };
  ExtractObjects(request_);
  EXPECT_EQ(Picture().pixel(2, 0), 0xFFFFFFFFu);
  // An empty callback must be tested for before it is called, since calling an empty std::function
  // throws.
  request_.ask_fill_colour = nullptr;
  ExtractObjects(request_);
  EXPECT_EQ(Picture().pixel(2, 0), 0xFFFFFFFFu);
}

TEST_F(ExtractionTest, BadZStopsBeforeTheTextAfterThePictureAndTheSingleTiles) {
  // The commas in the name let the table read Z + h, while the mark finds only three commas after
  // the name.
  Open(
      "POLY \"A1\",0,0,1,1,0,1\nTILE 1,1,4,4,0,0,0,\"A.BMP\",\"   \"\n"
      "POLY \"B,C,D2\",0,0,1\nTILE 2,2,4,4,0,0,0,\"D.BMP\",\"   \"\n",
      {"A.BMP", "D.BMP"});
  request_.tiles = {0};
  request_.polys = {1};
  request_.copies = {Copy(1, 2, 2, test::DistinctPicture(4, 4))};
  try {
    ExtractObjects(request_);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kConvert);
    EXPECT_EQ(error.Text().toStdString(), "'' is not a valid integer value");
  }
  // The picture and A.BMP from the single tile are already on disk when Z fails, and they stay
  // there. A failed run is not rolled back.
  EXPECT_FALSE(QFileInfo::exists(Package(".txt")));
  EXPECT_EQ(Picture().size(), QSize(4, 4));
  EXPECT_THAT(WadFiles(), ElementsAre("A.BMP"));  // the POLY's tiles come after the text
}

TEST_F(ExtractionTest, PictureTooLargeIsRefusedBeforeTheColourIsAsked) {
  Open(kMission, {"A.BMP", "B.RLE", "C.BMP", "GONE.BMP", "D.BMP"});
  ExtractionCopy huge;
  huge.tile = 0;
  // 40000 by 40000 pixels at four bytes each come to 6.4 billion bytes, past the two-gigabyte cap.
  huge.width = 40000;
  huge.height = 40000;
  ExtractionCopy far = huge;
  far.tile = 1;
  // The right edge becomes 2000000100, which still fits 32 bits, but the byte count of a box that
  // wide and 40000 high does not. The height stays 40000, so one message check serves both cases.
  far.x = 2000000000;
  far.width = 100;
  far.height = 100;
  for (const std::vector<ExtractionCopy>& copies : {std::vector{huge}, std::vector{huge, far}}) {
    request_.copies = copies;
    try {
      ExtractObjects(request_);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kFileCreate);
      EXPECT_THAT(error.Text().toStdString(), HasSubstr("house.txt.bmp"));
      EXPECT_THAT(error.Text().toStdString(), HasSubstr(" x 40000 pixels"));
    }
  }
  EXPECT_EQ(colour_asked_, 0);
  EXPECT_FALSE(QFileInfo::exists(Package(".bmp")));
  EXPECT_FALSE(QFileInfo::exists(Package(".txt")));
  // The picture folder is made before the size check, so it remains after the refusal.
  EXPECT_TRUE(QFileInfo(Package("_WAD")).isDir());
}

TEST_F(ExtractionTest, UnwritableTextIsTheCreateError) {
  Open(kMission, {"A.BMP"});
  // The folder "absent" is not created by the test, so nothing can be created under this base
  // path.
  request_.base_path = root_.File("absent/house");
  try {
    ExtractObjects(request_);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kFileCreate);
  }
}

TEST_F(ExtractionTest, PictureFolderThatIsNoRealFolderIsRefusedBeforeAnythingIsWritten) {
  Open(kMission, {"A.BMP"});
  request_.tiles = {0};
  request_.copies = {Copy(0, 10, 20, test::DistinctPicture(4, 4))};
  root_.Write("elsewhere/keep.txt", "keep");
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"link to a folder", [&] { QFile::link(root_.File("elsewhere"), Package("_WAD")); }},
      {"dangling link", [&] { QFile::link(root_.File("nowhere"), Package("_WAD")); }},
      {"file", [&] { root_.Write("house.txt_WAD", "a file"); }},
  };
  for (const Case& c : cases) {
    c.make();
    try {
      ExtractObjects(request_);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kFileCreate) << c.name;
      EXPECT_THAT(error.Text().toStdString(), HasSubstr("house.txt_WAD\". A link or a file"))
          << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(Package(".bmp"))) << c.name;
    EXPECT_FALSE(QFileInfo::exists(Package(".txt"))) << c.name;
    EXPECT_EQ(colour_asked_, 0) << c.name;
    // Removing a link leaves its target alone, and the next case needs the path free.
    QFile::remove(Package("_WAD"));
  }
  // The first link points here, so an extra file would mean that a copy was written through it.
  EXPECT_EQ(QDir(root_.File("elsewhere")).entryList(QDir::Files), QStringList{"keep.txt"});
}

}  // namespace
}  // namespace vesk
