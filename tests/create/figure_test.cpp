/*
 * Checks the figure model behind the object editor: the values a new figure starts with, changes
 * to its corner count, the rules for figure and image names, the names of its items on the
 * surface, and the order in which pictures are stacked. Names are typed as Unicode but kept as
 * code page 1251 bytes, so the name checks also hand back the encoded form. The tests are
 * independent of each other and build their figures through NewFigure.
 */
#include "create/figure.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(FigureTest, NewFiguresStartAsTheButtonsMakeThem) {
  for (FigureKind kind : {FigureKind::kOrdinary, FigureKind::kExplosion}) {
    const Figure figure = NewFigure(kind, "HOUSE");
    EXPECT_EQ(figure.point_x, (std::vector<int32_t>{8, 16, 24, 32}));
    // Y offsets are the X offsets divided by cos 50°, so that the corners lie on a diagonal on
    // screen: 8 gives 12.4 and 16 gives 24.9, stored as 12 and 25.
    EXPECT_EQ(figure.point_y, (std::vector<int32_t>{12, 25, 37, 50}));
    EXPECT_EQ(figure.radius, 50);
    EXPECT_EQ(figure.is_explosion, kind == FigureKind::kExplosion);
    EXPECT_FALSE(figure.is_background_details);
    EXPECT_TRUE(figure.IsPoly());
  }
  const Figure details = NewFigure(FigureKind::kBackgroundDetails, "d");
  EXPECT_EQ(details.PointCount(), 0);
  EXPECT_TRUE(details.is_background_details);
  EXPECT_FALSE(details.IsPoly());
}

TEST(FigureTest, PointCountKeepsOffsetsAndStartsNewOnesAtZero) {
  Figure figure = NewFigure(FigureKind::kOrdinary, "A");
  SetPointCount(figure, 2);
  EXPECT_EQ(figure.point_x, (std::vector<int32_t>{8, 16}));
  // Shrinking discards the cut corners for good: growing back to 4 gives zeros, not the former 24
  // and 32.
  SetPointCount(figure, 4);
  EXPECT_EQ(figure.point_x, (std::vector<int32_t>{8, 16, 0, 0}));
  EXPECT_EQ(figure.point_y, (std::vector<int32_t>{12, 25, 0, 0}));
}

TEST(FigureTest, ExplosionNamesEndInExp1ExactlyOnce) {
  EXPECT_EQ(ExplosionFigureName("BOMB"), "BOMBEXP1");
  EXPECT_EQ(ExplosionFigureName("BOMBEXP1"), "BOMBEXP1");
  // The ending is compared with regard to case, so a lower-case one does not count and EXP1 is
  // added. Spaces are not trimmed either.
  EXPECT_EQ(ExplosionFigureName("bombexp1"), "bombexp1EXP1");
  EXPECT_EQ(ExplosionFigureName(" B "), " B EXP1");
}

TEST(FigureTest, TypedNamesAreCheckedBeforeTheyAreListed) {
  // Spaces around a name are kept, but a name of white space alone counts as empty. A quote or
  // comma is refused because the name is written between quotes in a comma-separated POLY line. A
  // refused name leaves bytes empty.
  const struct {
    QString typed;
    NameCheck check;
    std::string bytes;
  } cases[] = {
      {QStringLiteral(" HOUSE "), NameCheck::kAccepted, " HOUSE "},
      {QStringLiteral("ДОМ"), NameCheck::kAccepted, "\xC4\xCE\xCC"},
      {QString(), NameCheck::kEmpty, ""},
      {QStringLiteral(" \t "), NameCheck::kEmpty, ""},
      {QStringLiteral("A,B"), NameCheck::kQuoteOrComma, ""},
      {QStringLiteral("A\"B"), NameCheck::kQuoteOrComma, ""},
      {QStringLiteral("屋"), NameCheck::kNotEncodable, ""},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(CheckFigureName(c.typed, &bytes), c.check) << c.typed.toStdString();
    EXPECT_EQ(bytes, c.bytes) << c.typed.toStdString();
  }
}

TEST(FigureTest, ImageNamesComeFromFileNames) {
  EXPECT_EQ(ImageNameOfFile(QStringLiteral("/w/pics/ROOF.BMP")), "ROOF");
  EXPECT_EQ(ImageNameOfFile(QStringLiteral("-ROOF1.BMP")), "-ROOF1");
  // Folder and last extension are removed; earlier dots belong to the name.
  EXPECT_EQ(ImageNameOfFile(QStringLiteral("/w/a.b.png")), "a.b");
  std::string bytes;
  EXPECT_TRUE(EncodeImageName(QStringLiteral("КРЫША"), &bytes));
  EXPECT_EQ(bytes, "\xCA\xD0\xDB\xD8\xC0");
  // The refused names are tried with a null output, so only the return value tells the result.
  EXPECT_FALSE(EncodeImageName(QStringLiteral("RO,OF"), nullptr));
  EXPECT_FALSE(EncodeImageName(QStringLiteral("RO\"OF"), nullptr));
  EXPECT_FALSE(EncodeImageName(QStringLiteral("屋"), nullptr));
  // A leading minus decides. An empty name has no first character and must give false.
  EXPECT_TRUE(IsDestroyedLook("-ROOF"));
  EXPECT_FALSE(IsDestroyedLook("ROOF"));
  EXPECT_FALSE(IsDestroyedLook(""));
}

TEST(FigureTest, ItemNamesAreDecimalWithoutLeadingZeros) {
  // The underscore keeps index pairs apart: without it, 1 and 12 would read the same as 11 and 2.
  EXPECT_EQ(HandleName(0, 0), "shPoint0_0");
  EXPECT_EQ(HandleName(12, 255), "shPoint12_255");
  EXPECT_EQ(PictureName(3, 10), "imgPoly3_10");
  EXPECT_EQ(ExplosionName(1, 0), "shExpl1_0");
}

TEST(FigureTest, PicturesStackBackgroundFirstThenByElevation) {
  std::vector<Figure> figures;
  const auto add = [&](FigureKind kind, int32_t z) {
    figures.push_back(NewFigure(kind, "F"));
    figures.back().z = z;
  };
  add(FigureKind::kOrdinary, 10);
  add(FigureKind::kOrdinary, 5);
  add(FigureKind::kBackgroundDetails, 99);  // its Z does not count: it goes to the back
  // The result lists figure indexes from back to front.
  EXPECT_EQ(PictureStackingOrder(figures), (std::vector<int>{2, 1, 0}));

  // Equal elevations keep the selection's order, which swaps: the first 5 ends up behind the
  // second.
  figures.clear();
  add(FigureKind::kOrdinary, 5);
  add(FigureKind::kOrdinary, 5);
  add(FigureKind::kExplosion, 1);
  // Starting from 0, 1, 2, picking the lowest Z swaps figure 2 with figure 0. The tie between 1
  // and 0 is then left as it stands, which gives 2, 1, 0, whereas a stable sort would give 2, 0,
  // 1.
  EXPECT_EQ(PictureStackingOrder(figures), (std::vector<int>{2, 1, 0}));
}

}  // namespace
}  // namespace vesk
