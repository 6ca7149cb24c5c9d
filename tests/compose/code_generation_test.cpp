/*
 * Checks how object packages and composition rows become mission code. A package's header line
 * gives its own origin, a row gives the place and altitude wanted, and the difference moves the
 * TILE lines and the POLY lines that carry an exclamation mark. Tiles before the first POLY go to
 * single_tiles under a count line, the rest to poly in row order. Packages come from a map through
 * the reader callback, so a missing name fails as a missing file would. The generator fills an
 * output argument, which lets the tests see what was made before an error.
 */
#include "compose/code_generation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/errors.h"

namespace vesk {
namespace {

// Package texts served from memory, keyed by name.
struct Packages {
  std::map<QString, std::string> texts;
  // The returned reader holds a pointer to this object, so the Packages must outlive it and stay
  // where it is. The folder is ignored and the name alone decides.
  PackageTextReader Reader() const {
    return [this](const QString&, const QString& name) {
      auto found = texts.find(name);
      if (found == texts.end()) ThrowOpenError(name + ".TXT", "No such file or directory");
      return found->second;
    };
  }
};

CompositionRow Row(const char* name, const char* x, const char* y, const char* altitude) {
  return {name, x, y, altitude, "/packages/", {}};
}

GeneratedCode Generate(const Packages& packages, const std::vector<CompositionRow>& rows) {
  GeneratedCode code;
  GenerateMissionCode(rows, packages.Reader(), code);
  return code;
}

// The house moves by 301 - 100 = 201 and 201 - 50 = 151, so its tile at 110,60 lands on 311,211. A
// POLY's Y takes the shift divided by cos 50°, and the altitude change adds its share: 80 + 151 /
// cos 50° + (20 - 5) * tan 50° = 332.8, written as 333. The TILEID line is read as a TILE, and
// POINT passes as it is.
TEST(CodeGenerationTest, MovesTilesAndMarkedPolysToTheObjectsPlaceAndAltitude) {
  Packages packages;
  packages.texts["house"] =
      ";100,50,5\r\n"
      "TILE 110, 60, 0, 0, 0, 0, 0, \"A.RLE\",\"   \"\r\n"
      "POLY \"HOUSE!\",120,80,5,30,0,2 ;x\r\n"
      "TILE 120, 70, 4, 4, 0, 0, 0, \"B.BMP\",\"X \"\r\n"
      "POINT 1,2\r\n"
      "TILEID 1, 2, 3\r\n";
  packages.texts["well"] = ";0,0,0\r\nPOLY \"WELL\",10,20,0,8,0,1;!\r\nTILE 5,6,1\r\n";
  const GeneratedCode code =
      Generate(packages, {Row("house", "301", "201", "20"), Row("well", "40", "60", "0")});
  EXPECT_EQ(code.single_tiles,
            (std::vector<std::string>{"1", "\tTILE  311,211, 0, 0, 0, 0, 0, \"A.RLE\",\"   \""}));
  EXPECT_EQ(code.poly, (std::vector<std::string>{
                           "POLY \"HOUSE01\",321,333,20,30,0,2 ;x",
                           "\tTILE  321,221, 4, 4, 0, 0, 0, \"B.BMP\",\"X \"",
                           "POINT 1,2",
                           "\tTILE  202,153, 3",
                           "POLY \"WELL\",50,113,0,8,0,1;01",
                           "\tTILE  45,66,1",
                       }));
  // One entry per row, in row order. The well's mark stands after the first comma, so it gives an
  // empty name, not a missing entry.
  EXPECT_EQ(code.base_names, (std::vector<std::string>{"HOUSE", ""}));
}

TEST(CodeGenerationTest, OrdinalsCountPerBaseNameAndPassNine) {
  Packages packages;
  packages.texts["house"] = ";0,0,0\r\nPOLY \"HOUSE!a\",0,0,0,1\r\n";
  packages.texts["well"] = ";0,0,0\r\nPOLY \"WELL!\",0,0,0,1\r\n";
  packages.texts["rock"] = ";0,0,0\r\nPOLY \"ROCK\",0,0,0,1 ;!\r\n";
  std::vector<CompositionRow> rows = {Row("house", "0", "0", "0"), Row("well", "0", "0", "0"),
                                      Row("house", "0", "0", "0"), Row("rock", "0", "0", "0")};
  // These bring the wells to ten, the first being at row 1: row 11 is the ninth and row 12 the
  // tenth, where the ordinal goes from 09 to 10.
  for (int i = 0; i < 9; ++i) rows.push_back(Row("well", "0", "0", "0"));
  const GeneratedCode code = Generate(packages, rows);
  ASSERT_EQ(code.poly.size(), rows.size());
  EXPECT_EQ(code.poly[0], "POLY \"HOUSE01a\",0,0,0,1");
  EXPECT_EQ(code.poly[1], "POLY \"WELL01\",0,0,0,1");
  EXPECT_EQ(code.poly[2], "POLY \"HOUSE02a\",0,0,0,1");
  EXPECT_EQ(code.poly[3], "POLY \"ROCK\",0,0,0,1 ;01");  // no base name: a group of its own
  EXPECT_EQ(code.poly[11], "POLY \"WELL09\",0,0,0,1");
  EXPECT_EQ(code.poly[12], "POLY \"WELL10\",0,0,0,1");
  EXPECT_EQ(code.base_names[3], "");
}

TEST(CodeGenerationTest, OrdinalsForAMissionSkipTheNamesItHas) {
  Packages packages;
  packages.texts["house"] = ";0,0,0\r\nPOLY \"HOUSE!a\",0,0,0,1\r\nPOLY \"HOUSE!b\",0,0,0,1\r\n";
  packages.texts["rock"] = ";0,0,0\r\nPOLY \"ROCK\",0,0,0,1 ;!\r\n";
  // HOUSE01a is taken, and HOUSE03b; a mark outside the name changes no name and skips nothing.
  const std::set<std::string> taken = {"HOUSE01a", "HOUSE03b", "ROCK", "HOUSE04"};
  GeneratedCode code;
  GenerateMissionCode(
      {Row("house", "0", "0", "0"), Row("house", "0", "0", "0"), Row("rock", "0", "0", "0")},
      packages.Reader(), code,
      [&](std::string_view name) { return taken.contains(std::string(name)); });
  // An ordinal is passed over when a name made with it is taken, and one ordinal serves both lines
  // of an object. So the first house skips 01 and takes 02, the second skips 03 and takes 04. The
  // bare HOUSE04 does not block 04, as whole names are compared and the new ones are HOUSE04a and
  // HOUSE04b.
  EXPECT_EQ(code.poly, (std::vector<std::string>{
                           "POLY \"HOUSE02a\",0,0,0,1",
                           "POLY \"HOUSE02b\",0,0,0,1",
                           "POLY \"HOUSE04a\",0,0,0,1",
                           "POLY \"HOUSE04b\",0,0,0,1",
                           "POLY \"ROCK\",0,0,0,1 ;01",
                       }));
}

TEST(CodeGenerationTest, EmptyCompositionAndSingleTilePackages) {
  const GeneratedCode empty = Generate({}, {});
  EXPECT_EQ(empty.single_tiles, std::vector<std::string>{"0"});
  EXPECT_TRUE(empty.poly.empty());

  Packages packages;
  packages.texts["tiles"] = ";10,10,0\r\nTILE 10,10,2\r\nTILE 20,30,2\r\n";
  const GeneratedCode code = Generate(packages, {Row("tiles", "0", "0", "0")});
  EXPECT_EQ(code.single_tiles, (std::vector<std::string>{"2", "\tTILE  0,0,2", "\tTILE  10,20,2"}));
  EXPECT_TRUE(code.poly.empty());
}

TEST(CodeGenerationTest, UnmarkedPolysKeepTheirNumbersAndBytesPassUnchanged) {
  Packages packages;
  // A cp1251 name and remark, a POLY without mark, and an empty line.
  packages.texts["old"] = ";1,1,0\r\nPOLY \"\xc4\xce\xcc\",5,5,0,1 ;\xea\r\n\r\nRADIO 1\r\n";
  // The shift here is 10,20 and yet the POLY keeps 5,5: without a mark the line is not moved. The
  // empty line in the middle is kept, while the line end after the last statement adds no line.
  const GeneratedCode code = Generate(packages, {Row("old", "11", "21", "3")});
  EXPECT_EQ(code.poly,
            (std::vector<std::string>{"POLY \"\xc4\xce\xcc\",5,5,0,1 ;\xea", "", "RADIO 1"}));
}

TEST(CodeGenerationTest, AFailureStopsWithWhatWasMadeSoFar) {
  Packages packages;
  packages.texts["good"] = ";0,0,0\r\nTILE 1,1,1\r\nPOLY \"A!\",0,0,0,1\r\n";
  packages.texts["badheader"] = ";x,0,0\r\nTILE 1,1,1\r\n";
  // The mark is replaced before the coordinates are read: TILE01" leaves 01" where the first
  // coordinate is looked for, hence the error text of the last case.
  packages.texts["tilename"] = ";0,0,0\r\nPOLY \"TILE!\",0,0,0,1\r\n";
  struct Case {
    std::vector<CompositionRow> rows;
    ErrorKind kind;
    QString text;
  };
  const Case cases[] = {
      {{Row("good", "0", "0", "0"), Row("missing", "0", "0", "0")},
       ErrorKind::kFileOpen,
       "Cannot open file \"missing.TXT\". No such file or directory"},
      {{Row("good", "0", "0", "0"), Row("good", "0", "0", "abc")},
       ErrorKind::kConvert,
       "'abc' is not a valid integer value"},
      {{Row("good", "0", "0", "0"), Row("badheader", "0", "0", "0")},
       ErrorKind::kConvert,
       "'x' is not a valid integer value"},
      // A name holding TILE makes the POLY statement read as a TILE one.
      {{Row("good", "0", "0", "0"), Row("tilename", "0", "0", "0")},
       ErrorKind::kConvert,
       "'01\"' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    GeneratedCode code;
    try {
      GenerateMissionCode(c.rows, packages.Reader(), code);
      ADD_FAILURE() << c.text.toStdString();
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), c.kind);
      EXPECT_EQ(error.Text(), c.text);
    }
    // The first object is whole, the count line is still empty.
    EXPECT_EQ(code.single_tiles, (std::vector<std::string>{"", "\tTILE  1,1,1"}));
    EXPECT_EQ(code.poly, std::vector<std::string>{"POLY \"A01\",0,0,0,1"});
  }
  EXPECT_EQ(GenerationFailureText("Error!", "EConvertError", "'abc' is not a valid integer value"),
            "Error! EConvertError: 'abc' is not a valid integer value");
}

TEST(CodeGenerationTest, ShiftPolyLineKeepsTheScreenHeightOfItsFigure) {
  // The header's Z equal to the altitude keeps Z and moves Y by (Yc - Y0) / cos 50°.
  const ObjectShift shift{0, -100, 7, 7};
  // 100 / cos 50° = 155.57, which rounds to 156; a negative shift raises Y.
  EXPECT_EQ(ShiftPolyLine("POLY \"A01\",0,0,7,1", shift), "POLY \"A01\",0,156,7,1");
}

TEST(CodeGenerationTest, BaseNameComesFromTheFirstMarkBeforeAComma) {
  struct Case {
    std::vector<std::string> body;
    std::string base;
  };
  // Lines are searched in order, and a mark counts only in front of the line's first comma. The
  // second case passes over the mark in the remark and finds B in the next line. A name that is
  // the mark alone gives the same empty answer as no mark.
  const Case cases[] = {
      {{"TILE 1,2", "POLY \"HOUSE!\",1,2,3"}, "HOUSE"},
      {{"POLY \"A\",1,2,3 ;!", "POLY \"B!EXP1\",1"}, "B"},
      {{"POLY \"!\",1"}, ""},
      {{"no comma !"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PackageBaseName(c.body), c.base);
}

}  // namespace
}  // namespace vesk
