/*
 * Checks the project file's text form, the picture cache and the file names derived from a chosen
 * path. A project file is a count line and then five lines per object: name, X, Y, altitude and
 * folder. The count is the number of objects plus two, so reading and writing must agree on that
 * offset.
 */
#include "compose/composition.h"

#include <gtest/gtest.h>

#include "compose/object_picture.h"
#include "imagery/picture_fixtures.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {
namespace {

TEST(CompositionTest, ProjectFileRoundTrip) {
  EXPECT_EQ(FormatProjectFile({}), "2\r\n");
  const std::vector<CompositionRow> rows = {
      {"house", "301", "201", "20", "/data/Объекты/", "HOUSE"},
      {"well", "0", "0", "x", "/data/", ""},
  };
  const std::string text = FormatProjectFile(rows);
  EXPECT_EQ(
      text,
      "4\r\nhouse\r\n301\r\n201\r\n20\r\n/data/Объекты/\r\nwell\r\n0\r\n0\r\nx\r\n/data/\r\n");
  const ProjectContent read = ParseProjectFile(text);
  EXPECT_EQ(read.row_count, 4);
  EXPECT_TRUE(read.complete);
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].folder, "/data/Объекты/");
  EXPECT_EQ(read.rows[1].altitude, "x");
  EXPECT_TRUE(read.rows[0].base_name.isEmpty());  // base names are not saved

  const ProjectContent empty = ParseProjectFile("2\n");
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_TRUE(empty.complete);
}

TEST(CompositionTest, ProjectFileThatIsNoUtf8IsReadInTheMissionCodePage) {
  // "Объекты" in code page 1251; an ASCII-only file reads the same either way.
  const std::string cp1251 = "\xCE\xE1\xFA\xE5\xEA\xF2\xFB";
  // 0xCE opens a two-byte UTF-8 sequence and 0xE1 cannot continue it, so the text is no UTF-8 and
  // the code page is used.
  const ProjectContent read =
      ParseProjectFile("3\r\nhouse\r\n1\r\n2\r\n3\r\nC:\\" + cp1251 + "\\\r\n");
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(read.rows[0].folder, "C:\\Объекты\\");
  EXPECT_EQ(read.rows[0].name, "house");
}

TEST(CompositionTest, ProjectFileShorterThanItsCountGivesTheRowsItHolds) {
  // A count of 5 promises three objects. The file holds one whole and two lines of the next, which
  // is dropped and not returned half filled.
  const ProjectContent read = ParseProjectFile("5\r\na\r\n1\r\n2\r\n3\r\n/f/\r\nb\r\n1\r\n");
  EXPECT_EQ(read.row_count, 5);
  EXPECT_FALSE(read.complete);
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(read.rows[0].name, "a");
}

TEST(CompositionTest, ProjectFileCountMustBeAnIntegerOfTwoOrMore) {
  // 1 and -3 are integers but below the offset of two, and fail with the same kind as text that is
  // no number.
  for (const char* content : {"", "abc\r\n", "1\r\n", "-3\r\n"}) {
    try {
      ParseProjectFile(content);
      ADD_FAILURE() << content;
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kConvert) << content;
    }
  }
}

TEST(CompositionTest, PictureCacheTellsPackagesApartByTheFileFound) {
  test::TempFolder folder;
  // Two files that differ in case alone need a case-sensitive file system. One cache serves the
  // three calls, so a key that folded case would give the 3 by 3 picture for HOUSE.
  test::SaveBmp(folder, "house.bmp", QImage(3, 3, QImage::Format_RGB32));
  test::SaveBmp(folder, "HOUSE.BMP", QImage(5, 4, QImage::Format_RGB32));
  const QString path = folder.Path() + '/';
  ObjectPictureCache cache;
  EXPECT_EQ(cache.Get(path, "house").size(), QSize(3, 3));
  EXPECT_EQ(cache.Get(path, "HOUSE").size(), QSize(5, 4));
  // "House" finds HOUSE.BMP (the upper-case spelling is tried before the folder is searched).
  EXPECT_EQ(cache.Get(path, "House").size(), QSize(5, 4));
}

TEST(CompositionTest, FileNames) {
  struct Case {
    const char* chosen;
    const char* saved;
  };
  // The ending is added unless the name already has it in either case; another one, such as .dat,
  // stays in front of it.
  for (const Case& c : {Case{"/p/plan", "/p/plan.txt"}, Case{"/p/Plan.TXT", "/p/Plan.TXT"},
                        Case{"/p/plan.dat", "/p/plan.dat.txt"}, Case{"txt", "txt.txt"}}) {
    EXPECT_EQ(ProjectFileName(c.chosen), c.saved);
  }
  // One extension is taken off, so house.txt.txt keeps its inner one, and the folder keeps its
  // closing slash.
  for (const char* picked : {"/objects/house.bmp", "/objects/house.txt", "/objects/house.TXT"}) {
    const PackageRef package = PackageOfFile(picked);
    EXPECT_EQ(package.name, "house");
    EXPECT_EQ(package.folder, "/objects/");
  }
  EXPECT_EQ(PackageOfFile("/objects/house.txt.txt").name, "house.txt");
}

}  // namespace
}  // namespace vesk
