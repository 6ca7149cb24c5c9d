/*
 * Checks the two steps from a folder to what is known about its packages: ScanPackageFolder finds
 * them, and ReadPackageSummary opens one of them to count its lines, measure its picture and make
 * a thumbnail. The tests lay out files in a temporary folder, scan it and hand the entries on by
 * position, so they rely on the order of the scan. A damaged package is still found by the scan;
 * what is wrong with it comes out of the summary as text.
 */
#include "library/package_scan.h"

#include <gtest/gtest.h>

#include <QDir>

#include "library/package_fixtures.h"

namespace vesk::test {
namespace {

// The caller supplies the wording of these failures; %1 is replaced by the picture's file name, as
// in "no picture p.bmp".
const PackageFailureTexts kTexts{QStringLiteral("no header"), QStringLiteral("no picture %1")};

// Writes each package as one string, such as "walls/stone/WALL2+bmp", so a single comparison
// covers folder, name, presence of a picture and the order of the scan, which is kept.
QStringList Found(const PackageScan& scan) {
  QStringList found;
  for (const FoundPackage& package : scan.packages) {
    found << (package.relative_folder.isEmpty() ? QString() : package.relative_folder + "/") +
                 package.name + (package.picture_path.isEmpty() ? QString() : QString("+bmp"));
  }
  return found;
}

TEST(PackageScan, FindsThePackagesOfTheFolderAndItsSubfoldersAndNothingElse) {
  TempFolder folder;
  WritePackage(folder, "house", 1, 1);
  WritePackage(folder, "walls/stone/WALL2", 2, 0);
  // Written by hand with other letter cases: the pair is found all the same.
  folder.Write("TOWER.TXT", PackageText(1, 0));
  folder.Write("tower.Bmp", BmpBytes(PackagePictureOf(8, 8)));
  // A package without picture still has its picture folder.
  folder.Write("bare.txt", PackageText(0, 1));
  QDir().mkpath(folder.File("bare_WAD"));
  // A save name typed as well.txt gives well.txt.txt: the package's name is well.txt.
  folder.Write("well.txt.txt", PackageText(1, 0));
  folder.Write("well.txt.bmp", BmpBytes(PackagePictureOf(8, 8)));
  // Not packages: a project file, a note, a picture alone, a text inside a picture folder.
  folder.Write("plan.txt", "2\r\n");
  folder.Write("notes/readme.txt", "hello\r\n");
  folder.Write("lonely.bmp", BmpBytes(PackagePictureOf(8, 8)));
  // This text and picture would make a complete package elsewhere; only their place inside
  // house_WAD rules them out.
  folder.Write("house_WAD/inner.txt", PackageText(1, 1));
  folder.Write("house_WAD/inner.bmp", BmpBytes(PackagePictureOf(8, 8)));

  const PackageScan scan = ScanPackageFolder(folder.Path());
  // The packages of the folder itself come before those of subfolders, and letter case does not
  // count: TOWER stands between house and well.txt.
  EXPECT_EQ(Found(scan), QStringList({"bare", "house+bmp", "TOWER+bmp", "well.txt+bmp",
                                      "walls/stone/WALL2+bmp"}));
  // The scan also reports folders, and a picture folder must not be among them.
  EXPECT_TRUE(scan.folders.contains(QDir::cleanPath(folder.File("walls/stone"))));
  EXPECT_FALSE(scan.folders.contains(QDir::cleanPath(folder.File("house_WAD"))));
  const FoundPackage& house = scan.packages[1];
  // `folder` ends with a slash, while `relative_folder` has none, which is why Found adds one.
  EXPECT_EQ(house.folder, QDir::cleanPath(folder.Path()) + "/");
  EXPECT_GT(house.modified, 0);
}

TEST(PackageScan, AMissingOrEmptyFolderHoldsNoPackage) {
  // No folder and a folder that does not exist both give an empty result rather than an error.
  EXPECT_TRUE(ScanPackageFolder(QString()).packages.empty());
  EXPECT_TRUE(ScanPackageFolder("/no/such/folder/anywhere").packages.empty());
}

TEST(PackageSummary, CountsFiguresAndTilesAndMakesAThumbnailWithTheCornerColourTransparent) {
  TempFolder folder;
  WritePackage(folder, "big", 3, 2, 300, 150);
  // The POINT line must count neither as a figure nor as a tile, and the TILEID counts although it
  // stands before the first POLY.
  folder.Write("small.txt", Crlf(";0,0,0\nTILEID 1,2,3\nPOLY \"A1\",1,2,3,4;!\nPOINT 1,2\n"));
  folder.Write("small.bmp", BmpBytes(PackagePictureOf(20, 12)));
  const PackageScan scan = ScanPackageFolder(folder.Path());
  // The entries are used by position below: 0 is big, 1 is small.
  ASSERT_EQ(scan.packages.size(), 2u);

  const PackageSummary big = ReadPackageSummary(scan.packages[0], kTexts);
  ASSERT_TRUE(big.Ok()) << big.failure.toStdString();
  EXPECT_EQ(big.figures, 3);
  EXPECT_EQ(big.tiles, 2);
  EXPECT_EQ(big.picture_size, QSize(300, 150));
  // Both sides shrink by 128 / 300, so the height becomes 150 * 128 / 300 = 64.
  EXPECT_EQ(big.thumbnail.size(), QSize(128, 64));  // at most 128 a side, the shape kept
  EXPECT_EQ(big.thumbnail.depth(), 8);
  EXPECT_EQ(qAlpha(big.thumbnail.pixel(0, 63)), 0);     // the fill is the key colour
  // The block covers x 75 to 224 and y 37 to 112 of the full picture, about 32 to 95 and 16 to 47
  // here, so (64, 32) lies well inside it.
  EXPECT_EQ(qAlpha(big.thumbnail.pixel(64, 32)), 255);  // the block shows
  // The block is painted as (200, 0, 0); the wide limits leave room for colours shifting when the
  // picture is reduced to 8 bits.
  EXPECT_GT(qRed(big.thumbnail.pixel(64, 32)), 150);
  EXPECT_LT(qGreen(big.thumbnail.pixel(64, 32)), 60);

  // A small picture is not enlarged; TILEID is a tile.
  const PackageSummary small = ReadPackageSummary(scan.packages[1], kTexts);
  ASSERT_TRUE(small.Ok()) << small.failure.toStdString();
  EXPECT_EQ(small.thumbnail.size(), QSize(20, 12));
  EXPECT_EQ(small.figures, 1);
  EXPECT_EQ(small.tiles, 1);
}

TEST(PackageSummary, ADamagedPackageSaysWhy) {
  struct Case {
    const char* what;
    std::string text;
    std::string picture;  // empty: no picture file
    const char* failure;  // a part of the failure's text
  };
  const std::string good_picture = BmpBytes(PackagePictureOf(10, 10));
  // Each case spoils one part only: the first four have a good picture, the last three a good
  // text. The binary text is given its length because its first byte is NUL, which would otherwise
  // end the string at once.
  const Case cases[] = {
      {"header no header", Crlf("POLY \"A\",1,2,3,4\n"), good_picture, "no header"},
      {"header not numbers", Crlf(";a,b,c\nTILE 1,2\n"), good_picture, "no header"},
      {"empty text", "", good_picture, "no header"},
      {"binary text", std::string("\x00\x01\x02", 3), good_picture, "no header"},
      {"no picture", PackageText(1, 1), "", "no picture p.bmp"},
      {"picture no BMP", PackageText(1, 1), "not a picture at all", "Cannot open file"},
      {"picture cut short", PackageText(1, 1), good_picture.substr(0, 60), "Cannot open file"},
  };
  for (const Case& c : cases) {
    // A new folder for every case, or the picture of an earlier one would still be there for the
    // case that has none.
    TempFolder folder;
    folder.Write("p.txt", c.text);
    QDir().mkpath(folder.File("p_WAD"));
    if (!c.picture.empty()) folder.Write("p.bmp", c.picture);
    const PackageScan scan = ScanPackageFolder(folder.Path());
    ASSERT_EQ(scan.packages.size(), 1u) << c.what;
    const PackageSummary summary = ReadPackageSummary(scan.packages[0], kTexts);
    EXPECT_FALSE(summary.Ok()) << c.what;
    EXPECT_TRUE(summary.failure.contains(c.failure))
        << c.what << ": " << summary.failure.toStdString();
    // The thumbnail stays null even where only the text is at fault and the picture could have
    // been read.
    EXPECT_TRUE(summary.thumbnail.isNull()) << c.what;
  }
}

}  // namespace
}  // namespace vesk::test
