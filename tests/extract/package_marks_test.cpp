// The number marks of the package text: POLY statements, explosion companions, base names.

#include "extract/package_marks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/errors.h"

namespace vesk {
namespace {

struct PolyCase {
  const char* line;
  const char* marked;
  std::optional<int32_t> z;
};

TEST(MarkPolyNumberTest, MarksTheNameNumberOrTheLineEndAndReadsZ) {
  const PolyCase cases[] = {
      // The documented examples.
      {R"(POLY "HOUSE12",100,200,5,30,0,2 ;x)", R"(POLY "HOUSE!",100,200,5,30,0,2 ;x)", 5},
      {R"(POLY "HOUSE12a",100,200,-3,30,0,2)", R"(POLY "HOUSE!a",100,200,-3,30,0,2)", -3},
      {R"(POLY "WELL",10,20,0,8,0,1)", R"(POLY "WELL",10,20,0,8,0,1;!)", 0},
      {R"(POLY "WELL",10,20,0,8,0,1 ;old)", R"(POLY "WELL",10,20,0,8,0,1 ;old!)", 0},
      {R"(POLY "77",10,20,4,8,0,1)", R"(POLY "!",10,20,4,8,0,1)", 4},
      // Only the last run of digits goes; digits further in stay.
      {R"(POLY "A1B22",1,2,3,4)", R"(POLY "A1B!",1,2,3,4)", 3},
      // Digits followed by two characters are no number of the name.
      {R"(POLY "H2ab",1,2,3,4)", R"(POLY "H2ab",1,2,3,4;!)", 3},
      {R"(POLY "A1BC",1,2,3,4 ; r)", R"(POLY "A1BC",1,2,3,4 ; r!)", 3},
      // A ";" inside the name counts as the line's remark.
      {R"(POLY "A;B",1,2,3,4)", R"(POLY "A;B",1,2,3,4!)", 3},
      // Commas are counted from the end of the name, so one inside it does not shift Z.
      {R"(POLY "A,B",1,2,7,4)", R"(POLY "A,B",1,2,7,4;!)", 7},
      {R"(POLY "A,9",1,2,7,4)", R"(POLY "A,!",1,2,7,4)", 7},
      // Z is trimmed and read as any integer of the mission format.
      {R"(POLY "B3",1, 2,  $10 ,4)", R"(POLY "B!",1, 2,  $10 ,4)", 16},
      {R"(POLY "B3x",1,2,-0,4,5,6,7)", R"(POLY "B!x",1,2,-0,4,5,6,7)", 0},
      // A digit before the opening quote belongs to no name.
      {R"(POLY5"",1,2,3,4)", R"(POLY5"",1,2,3,4;!)", 3},
      {R"(POLY "",1,2,3,4)", R"(POLY "",1,2,3,4;!)", 3},
      // Without a second quote nothing changes and no Z is read.
      {R"(POLY "BROKEN12,1,2,x,4)", R"(POLY "BROKEN12,1,2,x,4)", std::nullopt},
      {"POLY NONAME,1,2,3,4", "POLY NONAME,1,2,3,4", std::nullopt},
  };
  for (const PolyCase& c : cases) {
    SCOPED_TRACE(c.line);
    const MarkedPoly marked = MarkPolyNumber(c.line);
    EXPECT_EQ(marked.line, c.marked);
    EXPECT_EQ(marked.z, c.z);
  }
}

TEST(MarkPolyNumberTest, ZThatIsNoIntegerIsTheConversionError) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(POLY "A1",1,2,3)", "'' is not a valid integer value"},  // three commas: no Z field
      {R"(POLY "WELL",1,2)", "'' is not a valid integer value"},
      {R"(POLY "A1",1,2,z,4)", "'z' is not a valid integer value"},
      {R"(POLY "A1",1,2,,4)", "'' is not a valid integer value"},
      {R"(POLY "A1",1,2,99999999999,4)", "'99999999999' is not a valid integer value"},
  };
  for (const auto& [line, text] : cases) {
    SCOPED_TRACE(line);
    try {
      MarkPolyNumber(line);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kConvert);
      EXPECT_EQ(error.Text().toStdString(), text);
    }
  }
}

TEST(MarkCompanionNumberTest, MarksTheNumberBeforeExp1) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(POLY "HOUSE12EXP1",100,200,5,30,0,0)", R"(POLY "HOUSE!EXP1",100,200,5,30,0,0)"},
      {R"(POLY "77EXP1",1,2,3,4)", R"(POLY "!EXP1",1,2,3,4)"},
      // No Z is read: a field that is no number is no error here.
      {R"(POLY "A1EXP1",x)", R"(POLY "A!EXP1",x)"},
      {R"(POLY "HOUSEEXP1",1,2,3,4)", R"(POLY "HOUSEEXP1",1,2,3,4;!)"},
      {R"(POLY "HOUSEEXP1",1,2,3,4 ;r)", R"(POLY "HOUSEEXP1",1,2,3,4 ;r!)"},
      {R"(POLY "EXP1",1,2,3,4)", R"(POLY "EXP1",1,2,3,4;!)"},
      {R"(POLY7"XP1",1,2,3,4)", R"(POLY7"XP1",1,2,3,4;!)"},
      {R"(POLY "A12EXP1)", R"(POLY "A12EXP1)"},
  };
  for (const auto& [line, marked] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(MarkCompanionNumber(line), marked);
  }
}

TEST(CompanionBaseNameTest, EndsInTheNameNumber) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"HOUSE12", "HOUSE12"}, {"HOUSE12a", "HOUSE12"}, {"12a", "12"},          {"7", "7"},
      {"a1", "a1"},           {"HOUSE", std::nullopt}, {"A1bc", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [name, base] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CompanionBaseName(name), base);
  }
  EXPECT_EQ(CompanionName("HOUSE12"), "HOUSE12EXP1");
}

}  // namespace
}  // namespace vesk
