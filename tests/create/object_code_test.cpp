/*
 * Checks the mission-code text that WriteObjectCode produces for small objects built in memory. A
 * test adds figures to the fixture and attaches pictures, which also records their rectangles;
 * Write then packs this state into an ObjectCodeInput, and the resulting lines are compared
 * literally. Positions come out relative to the sketch's corner, so a change to the fixture's
 * sketch or reference point shifts nearly all the expected numbers. The last tests cover refusals,
 * errors and the range of the scale.
 */
#include "create/object_code.h"

#include <gtest/gtest.h>

#include <QHash>

#include "platform/errors.h"

namespace vesk {
namespace {

// An object over a sketch at (100, 100), with the reference handle at (150, 160) and the items'
// rectangles by name.
struct ObjectFixture {
  std::vector<Figure> figures;
  QHash<QString, QRect> rects;
  bool sketch_loaded = true;
  std::optional<QPoint> reference = QPoint(150, 160);
  std::string scale = "1";

  // The reference points into the vector, so a later Add may reallocate and leave it dangling;
  // finish with one figure before adding the next.
  Figure& Add(FigureKind kind, const std::string& name) {
    figures.push_back(NewFigure(kind, name));
    return figures.back();
  }
  void Attach(Figure& figure, const std::string& image_name, QRect rect) {
    // The index comes from pointer arithmetic, so the figure must be an element of this fixture's
    // vector, not a copy.
    const int f = static_cast<int>(&figure - figures.data());
    // The name is built before the item is appended, so the count serves as a zero-based number:
    // the first picture of figure 0 is PictureName(0, 0).
    const QString control = figure.is_explosion ? ExplosionName(f, figure.ImageCount())
                                                : PictureName(f, figure.ImageCount());
    AttachedItem item;
    item.image_name = image_name;
    item.control_name = control;
    figure.items.push_back(item);
    rects.insert(control, rect);
  }
  std::variant<std::vector<std::string>, ObjectCodeRefusal> Write() const {
    ObjectCodeInput input;
    input.figures = &figures;
    input.sketch_loaded = sketch_loaded;
    input.sketch = QPoint(100, 100);
    input.reference_handle = reference;
    input.scale_text = scale;
    // An item without a recorded rectangle yields nullopt instead of the empty rectangle that
    // QHash would return by default.
    input.item_rect = [this](const QString& name) -> std::optional<QRect> {
      if (!rects.contains(name)) return std::nullopt;
      return rects.value(name);
    };
    return WriteObjectCode(input);
  }
  // On a refusal std::get throws std::bad_variant_access, so a test that expects a refusal has to
  // call Write.
  std::vector<std::string> Lines() const { return std::get<std::vector<std::string>>(Write()); }
};

// The house of the example: a prism on the reference handle with one picture.
ObjectFixture House() {
  ObjectFixture object;
  Figure& house = object.Add(FigureKind::kOrdinary, "HOUSE");
  house.height = 40;
  object.Attach(house, "ROOF", QRect(120, 110, 80, 60));
  return object;
}

// X is 150 + 5 − 100 = 55; Y is the same sum, 65, divided by cos 50°, giving 101.12 and so 101.
// The tile is at (120 − 100, 110 − 100).
TEST(ObjectCodeTest, WritesTheExampleObject) {
  EXPECT_EQ(House().Lines(), (std::vector<std::string>{
                                 ";0,0,0",
                                 "POLY \"HOUSE\",55,101,0,40,4,1 ;!",
                                 "POINT 8,12",
                                 "POINT 16,25",
                                 "POINT 24,37",
                                 "POINT 32,50",
                                 "EXTRAINFO 0,0,0,0,0,0,0,0",
                                 "TILE 20,10,80,60,0,0,0,\"ROOF.RLE\",\"   \"",
                             }));
}

TEST(ObjectCodeTest, ScaleHalvesEveryMeasureWithTiesToEven) {
  ObjectFixture object = House();
  object.scale = "2";
  Figure& house = object.figures[0];
  house.base_x = 1;  // X = 56 / 2 = 28
  house.base_y = 2;  // Y = (101.12 + 2) / 2 = 51.56
  house.z = 5;
  house.height = 27;
  // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and −1.5 gives −2. Rounding
  // halves up would break the first and the last.
  house.point_x = {25, 27, -3, 0};
  house.point_y = {1, 3, 26, 50};
  object.rects[PictureName(0, 0)] = QRect(121, 115, 81, 61);
  EXPECT_EQ(object.Lines(), (std::vector<std::string>{
                                ";0,0,0",
                                "POLY \"HOUSE\",28,52,2,14,4,1 ;!",
                                "POINT 12,0",
                                "POINT 14,2",
                                "POINT -2,13",
                                "POINT 0,25",
                                "EXTRAINFO 0,0,0,0,0,0,0,0",
                                "TILE 10,8,40,30,0,0,0,\"ROOF.RLE\",\"   \"",
                            }));
}

// The figure still has the corners NewFigure gave it, yet the POLY line counts 0 and a RADIO line
// replaces the POINT lines.
TEST(ObjectCodeTest, CylinderWritesItsRadiusAndNoCorners) {
  ObjectFixture object;
  Figure& well = object.Add(FigureKind::kOrdinary, "WELL");
  well.is_cylinder = true;
  well.radius = 30;
  well.height = 8;
  EXPECT_EQ(object.Lines(), (std::vector<std::string>{
                                ";0,0,0",
                                "POLY \"WELL\",55,101,0,8,0,0 ;!",
                                "RADIO 30",
                                "EXTRAINFO 0,0,0,0,0,0,0,0",
                            }));
}

// At scale 1 the first tile is at 10 − 76 = −66 and 20 − 71 = −51. The size stays 187 by 175
// whether the rectangle is 70 or 210 wide.
TEST(ObjectCodeTest, ExplosionAreasAreFixedTilesShiftedAfterTheDivision) {
  ObjectFixture object;
  Figure& bomb = object.Add(FigureKind::kExplosion, "BOMBEXP1");
  SetPointCount(bomb, 0);
  object.Attach(bomb, "-EXPLO00", QRect(110, 120, 70, 70));
  object.Attach(bomb, "-EXPLO02", QRect(90, 100, 210, 210));
  EXPECT_EQ(object.Lines(), (std::vector<std::string>{
                                ";0,0,0",
                                "POLY \"BOMBEXP1\",55,101,0,0,0,2 ;!",
                                "EXTRAINFO 0,0,0,0,0,0,0,0",
                                "TILE -66,-51,187,175,0,0,0,\"-EXPLO00.RLE\",\"  L\"",
                                "TILE -86,-71,187,175,0,0,0,\"-EXPLO02.RLE\",\"  L\"",
                            }));
  object.scale = "3";  // (10 / 3 → 3) − 76, (20 / 3 → 7) − 71
  EXPECT_EQ(object.Lines()[3], "TILE -73,-64,187,175,0,0,0,\"-EXPLO00.RLE\",\"  L\"");
}

TEST(ObjectCodeTest, BackgroundDetailsComeFirstAndAFigureOffTheReferenceMoves) {
  ObjectFixture object = House();
  Figure& shed = object.Add(FigureKind::kOrdinary, " SHED ");
  // Offsets add to the reference position before rounding: 55 − 40 = 15, and 101.12 − 30 = 71.12,
  // written as 71.
  shed.base_x = -40;
  shed.base_y = -30;
  SetPointCount(shed, 1);
  // Added last on purpose: its tile must still precede the first POLY line.
  Figure& details = object.Add(FigureKind::kBackgroundDetails, "background details");
  object.Attach(details, "-GRASS", QRect(90, 95, 10, 4));
  const std::vector<std::string> lines = object.Lines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[1], "TILE -10,-5,10,4,0,0,0,\"-GRASS.RLE\",\"   \"");
  EXPECT_EQ(lines[2], "POLY \"HOUSE\",55,101,0,40,4,1 ;!");
  EXPECT_EQ(lines[9], "POLY \" SHED \",15,71,0,0,1,0 ;!");
  EXPECT_EQ(lines[10], "POINT 8,12");
  // Writing again gives the same text, not the text twice.
  EXPECT_EQ(object.Lines(), lines);
}

TEST(ObjectCodeTest, RefusesWithoutSketchOrPolyAndStopsOnABadScale) {
  ObjectFixture object = House();
  object.sketch_loaded = false;
  EXPECT_EQ(std::get<ObjectCodeRefusal>(object.Write()), ObjectCodeRefusal::kSketchNeeded);
  object.sketch_loaded = true;
  object.reference.reset();
  object.scale = "x";  // the checks come before the scale is read
  EXPECT_EQ(std::get<ObjectCodeRefusal>(object.Write()), ObjectCodeRefusal::kNoPoly);
  object.reference = QPoint(150, 160);
  try {
    object.Write();
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), "'x' is not a valid integer value");
  }
  // Zero is a well-formed integer but below the accepted range, so it also ends in an Error.
  object.scale = "0";
  EXPECT_THROW(object.Write(), Error);
}

// The upper limit matches a 70-pixel explosion side per scale unit: 70 × 30678337 = 2147483590
// fits in int32_t, while one unit more gives 2147483660, which does not.
TEST(ObjectCodeTest, ScaleIsAWholeNumberFromOneUp) {
  const struct {
    const char* text;
    std::optional<int32_t> scale;
  } cases[] = {
      {"1", 1},
      {" 3", 3},
      {"$10", 16},
      {"0", std::nullopt},
      {"-2", std::nullopt},
      {"", std::nullopt},
      {"2a", std::nullopt},
      {"30678337", 30678337},
      {"30678338", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadScale(c.text), c.scale) << c.text;
  EXPECT_EQ(ExplosionSide(3), 210);
}

}  // namespace
}  // namespace vesk
