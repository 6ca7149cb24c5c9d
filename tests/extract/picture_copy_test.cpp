// The picture folder: which files a tile names, where their copies go, and what is refused.

#include "extract/picture_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <vector>

#include "imagery/picture_fixtures.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {
namespace {

using test::ReadAllBytes;
using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TilePictureFileNamesTest, KindComesFromTheFileCell) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"A.BMP", {"A.BMP"}},
      {"TREES\\Oak.RLE", {"TREES\\Oak.BMP", "TREES\\Oak.MASK.BMP"}},
      {"a.RLE.x", {"a.BMP", "a.MASK.BMP"}},  // the kind follows the first "."
      {"a.b.RLE", {}},
      {"A.BMPX", {"A.BMPX"}},
      {"A.bmp", {}},  // compared exactly
      {"A.rle", {}},
      {"A.PNG", {}},
      {"-", {}},
      {"", {}},
  };
  for (const auto& [file, names] : cases) {
    SCOPED_TRACE(file);
    const TileTable table = test::MakeTable({test::Row({"0", "0", "4", "4", "0", "0", "0", file})});
    EXPECT_EQ(TilePictureFileNames(table, 0), names);
  }
  // Tile numbers count from 0, so with one row 1 is just past the end and -1 just before the
  // start; both give an empty list.
  const TileTable table =
      test::MakeTable({test::Row({"0", "0", "4", "4", "0", "0", "0", "A.BMP"})});
  EXPECT_THAT(TilePictureFileNames(table, 1), IsEmpty());
  EXPECT_THAT(TilePictureFileNames(table, -1), IsEmpty());
}

// Each test gets a fresh temporary root with a game folder, an empty picture folder, and two
// places outside both that a bad name or a link could reach: secret.bmp and outside.
class PictureCopyTest : public ::testing::Test {
 protected:
  QString Game() const { return root_.File("game"); }
  QString Wad() const { return root_.File("pkg_WAD"); }
  QString Outside() const { return root_.File("outside"); }

  // The files on disk are spelled unlike the names asked for in the tests, so finding them depends
  // on ignoring letter case. secret.bmp sits one level above game, just where "..\secret.bmp"
  // points.
  void SetUp() override {
    root_.Write("game/Grass.bmp", "grass");
    root_.Write("game/TREES/oak.bmp", "oak");
    root_.Write("game/TREES/oak.mask.bmp", "oak mask");
    root_.Write("secret.bmp", "secret");
    root_.Write("outside/A.BMP", "outside a");
    QDir().mkdir(Wad());
  }

  TempFolder root_;
};

TEST_F(PictureCopyTest, CopiesUnderTheMissionNameMakingSubfolders) {
  root_.Write("pkg_WAD/GRASS.BMP", "old");
  PictureFolderCopier copier(Game(), Wad());
  EXPECT_TRUE(copier.Copy("GRASS.BMP"));
  // The source is TREES/oak.bmp, but the copy takes the spelling asked for, folder included.
  EXPECT_TRUE(copier.Copy("trees\\OAK.BMP"));
  // The folder made for "trees" is the folder of TREES\ as well.
  EXPECT_TRUE(copier.Copy("TREES\\oak.MASK.BMP"));
  EXPECT_THAT(copier.Missing(), IsEmpty());
  EXPECT_EQ(ReadAllBytes(Wad() + "/GRASS.BMP"), "grass");
  EXPECT_EQ(ReadAllBytes(Wad() + "/trees/OAK.BMP"), "oak");
  EXPECT_EQ(ReadAllBytes(Wad() + "/trees/oak.MASK.BMP"), "oak mask");
  EXPECT_THAT(QDir(Wad()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              ElementsAre("GRASS.BMP", "trees"));
}

TEST_F(PictureCopyTest, OverwritesAFileOfTheSameNameInAnyLetterCase) {
  root_.Write("pkg_WAD/grass.BMP", "old");
  PictureFolderCopier copier(Game(), Wad());
  EXPECT_TRUE(copier.Copy("GRASS.BMP"));
  // The existing file keeps its own spelling and only its contents change; a second file GRASS.BMP
  // beside it would fail the list check below.
  EXPECT_EQ(ReadAllBytes(Wad() + "/grass.BMP"), "grass");
  EXPECT_THAT(QDir(Wad()).entryList(QDir::Files), ElementsAre("grass.BMP"));
}

TEST_F(PictureCopyTest, NamesLeavingTheGameFolderAreMissingAndTheWadFolderAnError) {
  ASSERT_TRUE(QFile::link(root_.File("secret.bmp"), Game() + "/LINK.BMP"));
  ASSERT_TRUE(QFile::link(Outside(), Wad() + "/OUT"));
  ASSERT_TRUE(QFile::link(Outside() + "/A.BMP", Wad() + "/B.BMP"));
  // QFileInfo::exists is false for a link without a target, so a check by existence alone would
  // take D.BMP for a free name, and writing to it would create none.bmp outside the folder.
  ASSERT_TRUE(QFile::link(Outside() + "/none.bmp", Wad() + "/D.BMP"));  // dangling
  // These sources exist, so the errors expected below can come only from where the copies would
  // go.
  root_.Write("game/OUT/C.BMP", "c");
  root_.Write("game/B.BMP", "b");
  root_.Write("game/D.BMP", "d");
  const std::string absolute = root_.File("secret.bmp").toStdString();

  PictureFolderCopier copier(Game(), Wad());
  // The game folder has no such picture: a missing file.
  for (const std::string& name : {std::string("..\\secret.bmp"), absolute, std::string("LINK.BMP"),
                                  std::string("ABSENT.BMP"), std::string()}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(copier.Copy(name));
  }
  EXPECT_THAT(copier.Missing(),
              ElementsAre("..\\secret.bmp", absolute, "LINK.BMP", "ABSENT.BMP", ""));
  // The picture is there but its copy would leave the picture folder: an error naming it.
  for (const char* name : {"OUT\\C.BMP", "B.BMP", "D.BMP"}) {
    SCOPED_TRACE(name);
    // The error is caught by hand because both its kind and its text are checked; the text has to
    // show the place of the copy, not of the source.
    try {
      copier.Copy(name);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kFileCreate);
      EXPECT_TRUE(error.Text().contains(JoinForDisplay(Wad(), name))) << error.Text().toStdString();
    }
  }
  // Nothing was written through the links.
  EXPECT_EQ(ReadAllBytes(Outside() + "/A.BMP"), "outside a");
  EXPECT_FALSE(QFileInfo::exists(Outside() + "/C.BMP"));
  EXPECT_FALSE(QFileInfo::exists(Outside() + "/none.bmp"));
}

// A copy gets the permissions of any new file (the umask decides), not a private mode.
TEST_F(PictureCopyTest, CopiesGetThePermissionsOfAnyNewFile) {
  PictureFolderCopier copier(Game(), Wad());
  ASSERT_TRUE(copier.Copy("GRASS.BMP"));
  // Comparing with a file written in the same run holds under any umask, where a fixed mode would
  // not.
  EXPECT_EQ(QFile::permissions(Wad() + "/GRASS.BMP"),
            QFile::permissions(root_.Write("plain.txt", "x")));
}

// A copy that fails for any other reason than a missing source stops with the reason.
TEST_F(PictureCopyTest, ASourceThatCannotBeReadIsAnError) {
  PictureFolderCopier copier(Game(), Wad());
  root_.Write("game/LOCKED.BMP", "locked");
  QFile::setPermissions(Game() + "/LOCKED.BMP", QFileDevice::Permissions());
  // Clearing the permissions does not stop a privileged user, so this probe skips the test where
  // the error cannot be provoked.
  if (QFile(Game() + "/LOCKED.BMP").open(QIODevice::ReadOnly)) {
    GTEST_SKIP() << "the test runs with rights that read any file";
  }
  EXPECT_THROW(copier.Copy("LOCKED.BMP"), Error);
  EXPECT_THAT(copier.Missing(), IsEmpty());
}

TEST_F(PictureCopyTest, MissingNamesAreListedOnceInOrder) {
  const TileTable table = test::MakeTable({
      test::Row({"0", "0", "4", "4", "0", "0", "0", "HOUSE.RLE"}),
      test::Row({"0", "0", "4", "4", "0", "0", "0", "GRASS.BMP"}),
      test::Row({"0", "0", "4", "4", "0", "0", "0", "house.RLE"}),
  });
  root_.Write("game/House.Mask.Bmp", "mask");
  PictureFolderCopier copier(Game(), Wad());
  // Tile 0 asks for HOUSE.BMP and HOUSE.MASK.BMP, and only the mask is there, which is still
  // copied. Its second pass adds nothing to the list, while tile 2 adds house.BMP, as repeats are
  // told by exact spelling.
  for (int tile : {0, 1, 0, 2}) copier.CopyTile(table, tile);
  EXPECT_THAT(copier.Missing(), ElementsAre("HOUSE.BMP", "house.BMP"));
  EXPECT_EQ(ReadAllBytes(Wad() + "/HOUSE.MASK.BMP"), "mask");
  EXPECT_EQ(ReadAllBytes(Wad() + "/GRASS.BMP"), "grass");
}

TEST_F(PictureCopyTest, PlaceInFolderRefusesWhatItCannotHold) {
  // Two separators in a row count as one. The result starts from the canonical folder path, so the
  // expected value must too, in case the temporary folder lies behind a link.
  EXPECT_EQ(PlaceInFolder(Wad(), "A\\\\B.BMP"), QFileInfo(Wad()).canonicalFilePath() + "/A/B.BMP");
  // The call makes the folders on the way to the file; the refusal of "A" below relies on this
  // one.
  EXPECT_TRUE(QFileInfo(Wad() + "/A").isDir());
  root_.Write("pkg_WAD/FILE", "x");
  EXPECT_EQ(PlaceInFolder(Wad(), "FILE\\B.BMP"), std::nullopt);  // a file on the way
  EXPECT_EQ(PlaceInFolder(Wad(), "A"), std::nullopt);            // ends on a folder
  EXPECT_EQ(PlaceInFolder(Wad(), ".\\B.BMP"), std::nullopt);
  EXPECT_EQ(PlaceInFolder(Wad(), "C:\\B.BMP"), std::nullopt);
  EXPECT_EQ(PlaceInFolder(Wad(), "\\"), std::nullopt);
  EXPECT_EQ(PlaceInFolder(root_.File("absent_WAD"), "B.BMP"), std::nullopt);
}

}  // namespace
}  // namespace vesk
