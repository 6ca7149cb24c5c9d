#include "mission/mission_text.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/errors.h"

namespace vesk {
namespace {

using namespace std::string_literals;

// The conversion error's text for a field, as the error box shows it.
QString ConvertText(std::string_view field) {
  // The field is decoded first because it holds raw code page bytes, while the error text is a
  // QString.
  return QStringLiteral("'%1' is not a valid integer value").arg(DecodeCp1251(field));
}

// Runs `read` and returns the text of the conversion error it throws, or nothing.
template <typename Read>
std::optional<QString> ConvertErrorOf(Read read) {
  try {
    read();
  } catch (const Error& e) {
    // A wrong kind is recorded as a failure without stopping, so the text is still returned and
    // compared as well.
    EXPECT_EQ(e.kind(), ErrorKind::kConvert);
    return e.Text();
  }
  // Callers compare the result with a text, and an empty optional equals no text, so a read that
  // wrongly succeeds fails the test.
  return std::nullopt;
}

// One text with the number it must read as; shared by the StrToInt test and the TILE field test.
struct IntCase {
  std::string text;
  std::optional<int32_t> value;  // nothing: not an integer
};

// The integer forms of the game, and texts that are none.
const std::vector<IntCase>& IntegerForms() {
  static const std::vector<IntCase> cases = {
      {"0", 0},
      {"123", 123},
      {"+5", 5},
      {"-5", -5},
      {"-0", 0},
      {"007", 7},
      {"   42", 42},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"$10", 16},
      {"x1F", 31},
      {"X1f", 31},
      {"0x10", 16},
      {"0X10", 16},
      {"-$10", -16},
      {"+$a", 10},
      {" -0x10", -16},
      {"$000000010", 16},  // leading zeros do not count against the eight digits
      // A hexadecimal value, its sign applied, must lie in the signed 32-bit range as a decimal
      // one must: the digits are a number, not a bit pattern.
      {"$7FFFFFFF", INT32_MAX},
      {"-$7FFFFFFF", -INT32_MAX},
      {"-$80000000", INT32_MIN},
      {"-0x080000000", INT32_MIN},
      {"$80000000", std::nullopt},
      {"$FFFFFFFF", std::nullopt},
      {"-$FFFFFFFF", std::nullopt},
      {"-$80000001", std::nullopt},
      {"0xFFFFFFFE", std::nullopt},
      // Not integers.
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"-$", std::nullopt},
      {"12 ", std::nullopt},
      {"\t12", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {"+-5", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"$G", std::nullopt},
      {"$ 10", std::nullopt},
      {"0x-1", std::nullopt},
      {"$-1", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"\xB3", std::nullopt},
      {"999999999", 999999999},
      {"-999999999", -999999999},
      {"1000000000", 1000000000},
      {"-1000000000", -1000000000},
      {"0000000000012", 12},
      {"+-", std::nullopt},
  };
  return cases;
}

TEST(StrToIntTest, ReadsTheGameIntegerForms) {
  for (const IntCase& c : IntegerForms()) {
    SCOPED_TRACE("text: '" + c.text + "'");
    // No case expects 12345, so a reader that reports success without storing a number is noticed.
    int32_t value = 12345;
    EXPECT_EQ(TryStrToInt(c.text, value), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(value, *c.value);
      EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
      // The whole field must stand in the error unchanged, blanks and sign included: "12 " is
      // reported as '12 '.
      EXPECT_EQ(ConvertErrorOf([&] { StrToInt(c.text); }), ConvertText(c.text));
    }
  }
}

TEST(StrToIntTest, ANulByteIsNoDigit) {
  int32_t value = 0;
  // The s suffix keeps the NUL in the string; a plain literal would be measured up to the NUL and
  // read as 12.
  EXPECT_FALSE(TryStrToInt("12\0"s, value));
  // The literal is split because "\012" would be a single octal escape, a line feed, instead of a
  // NUL followed by 12.
  EXPECT_FALSE(
      TryStrToInt("\0"s
                  "12",
                  value));
}

TEST(StrToIntTest, ErrorTextShowsTheFieldDecodedFromTheCodePage) {
  // The expected text is written out as UTF-8 rather than made by ConvertText, so a wrong decoding
  // cannot cancel itself out on both sides.
  EXPECT_EQ(ConvertErrorOf([] { StrToInt("\xC4\xEE\xEC"); }),
            QString::fromUtf8("'Дом' is not a valid integer value"));
}

TEST(MissionTextTest, TrimRemovesEveryControlCharacterAndSpace) {
  EXPECT_EQ(Trim("\t\r\n \x01 A B \x1F\0"s), "A B");
  // The split keeps the letter A out of the hexadecimal escape, which would otherwise take it in
  // as a further digit.
  EXPECT_EQ(Trim("\xA0"
                 "A\xA0"),
            "\xA0"
            "A\xA0");  // 160 is no blank: bytes above 32 stay
  EXPECT_EQ(Trim(" \t "), "");
}

TEST(MissionTextTest, StatementKindComparesTheFirstFourCharactersCaseSensitively) {
  // Leading blanks are skipped, then four characters decide, whatever follows them: POLYGON counts
  // as POLY and TILES as TILE. Fewer than four, as in "POL", match nothing.
  const std::pair<std::string, Statement> cases[] = {
      {"POLY \"A\",1,2,3,4,5", Statement::kPoly},
      {"  \tPOLY", Statement::kPoly},
      {"POLYGON 1", Statement::kPoly},
      {"TILE 1,2", Statement::kTile},
      {"\tTILE  1,2", Statement::kTile},
      {"TILEID 1", Statement::kTile},
      {"TILES", Statement::kTile},
      {"tile 1,2", Statement::kOther},
      {"Poly", Statement::kOther},
      {"POL", Statement::kOther},
      {"TIL", Statement::kOther},
      {"POINT 1,2", Statement::kOther},
      {"; POLY", Statement::kOther},
      {"", Statement::kOther},
  };
  for (const auto& [line, kind] : cases) {
    EXPECT_EQ(StatementKind(line), kind) << line;
  }
}

TEST(MissionTextTest, PolyNameIsBetweenTheFirstTwoQuotes) {
  // Without two quotes the name is empty, and no error is raised. A third quote has no effect:
  // "A"B" gives A.
  const std::pair<std::string, std::string> cases[] = {
      {"POLY \"HOUSE1\",120,340,10,40,4,2 ;!", "HOUSE1"},
      {"POLY \"A,B\",1,2,3,4,5", "A,B"},
      {"POLY \"\",1,2", ""},
      {"POLY \"A\"B\"", "A"},
      {"POLY NAME,1,2,3,4,5", ""},
      {"POLY \"OPEN,1,2,3,4,5", ""},
      {"POLY \"\xC4\xEE\xEC\",1", "\xC4\xEE\xEC"},
  };
  for (const auto& [line, name] : cases) {
    EXPECT_EQ(ReadPolyName(line), name) << line;
  }
}

TEST(MissionTextTest, ObjectValueIsZPlusHCountingCommas) {
  // The line is split at every comma, quoted or not, and the fourth and fifth pieces are added: 10
  // + 40 = 50 in the first case. With "A,B" the pieces move up by one, so 2 + 3 = 5 is read
  // instead of 3 + 4.
  const std::pair<std::string, int32_t> cases[] = {
      {"POLY \"HOUSE1\",120,340,10,40,4,2 ;!", 50},
      {"POLY \"A,B\",1,2,3,4,5", 5},  // the comma in the name shifts the pieces
      {"  POLY \"X\", 1, 2, -10, $20, 0", 22},
      {"POLY \"X\",1,2,3,4,", 7},
      {"POLY \"X\",1,2,2147483647,1,0", INT32_MIN},  // the sum wraps as the run time's does
  };
  for (const auto& [line, value] : cases) {
    EXPECT_EQ(ReadObjectValue(line), value) << line;
  }
}

TEST(MissionTextTest, ObjectValueErrorNamesTheBadPiece) {
  // Both pieces must end in a comma. A piece that lacks one is reported as empty, not as the text
  // that stands there, so "1,2,3,4" fails with '' although 4 is a number.
  const std::pair<std::string, std::string> cases[] = {
      {"POLY \"X\",1,2,3 ,4,5", "3 "}, {"POLY \"X\",1,2,3,h,5", "h"},
      {"POLY \"X\",1,2,3,4", ""},  // no comma after h
      {"POLY \"X\",1,2", ""},          {"POLY", ""},
      {"POLY \"X\",1,2,,4,5", ""},
  };
  for (const auto& [line, field] : cases) {
    EXPECT_EQ(ConvertErrorOf([&] { ReadObjectValue(line); }), ConvertText(field)) << line;
  }
}

struct TileCase {
  std::string line;
  TileFields fields;
};

TEST(MissionTextTest, TileFieldsAreCutByPosition) {
  // The integers start right after TILE or TILEID, with or without a blank. File and mirror each
  // lose one character at either end, whatever it is: "X  " ;r loses its opening quote and the r,
  // which leaves X  " ; as the mirror.
  const TileCase cases[] = {
      {"TILE 100, 200, 0, 0, 0, 0, 0, \"ROCK.RLE\",\"X  \"",
       {100, 200, 0, 0, 0, 0, 0, "ROCK.RLE", "X  "}},
      {"TILEID 5, 6, 7, 8, 9, 10, 11, \"A.BMP\",\"   \"", {5, 6, 7, 8, 9, 10, 11, "A.BMP", "   "}},
      {"TILE 1,2,3,4,5,6,7,\"B.BMP\",\" Y \"", {1, 2, 3, 4, 5, 6, 7, "B.BMP", " Y "}},
      {"\tTILE  -5, $10, +3, 007, 0x1, -1, 0,   \"F.RLE\",  \"XY \"",
       {-5, 16, 3, 7, 1, -1, 0, "F.RLE", "XY "}},
      {"TILE1,2,3,4,5,6,7,\"A\",\"X\"", {1, 2, 3, 4, 5, 6, 7, "A", "X"}},
      // A blank before the comma keeps the closing quote in the file field.
      {"TILE 1, 2, 3, 4, 5, 6, 7, \"A.RLE\" ,\"XY \"", {1, 2, 3, 4, 5, 6, 7, "A.RLE\"", "XY "}},
      // No comma after the file: the file is empty and the mirror is what stands there.
      {"TILE 1,2,3,4,5,6,7,\"A.BMP\"", {1, 2, 3, 4, 5, 6, 7, "", "A.BMP"}},
      {"TILE 1,2,3,4,5,6,7,\"\",\"\"", {1, 2, 3, 4, 5, 6, 7, "", ""}},
      {"TILE 1,2,3,4,5,6,7,,", {1, 2, 3, 4, 5, 6, 7, "", ""}},
      {"TILE 1,2,3,4,5,6,7,", {1, 2, 3, 4, 5, 6, 7, "", ""}},
      // The last field runs to the end of the line: a remark there is part of the mirror.
      {"TILE 1,2,3,4,5,6,7,\"A\",\"X  \" ;r", {1, 2, 3, 4, 5, 6, 7, "A", "X  \" ;"}},
      {"TILE 1,2,3,4,5,6,7,\"\xC4\xEE\xEC.BMP\",\"   \"",
       {1, 2, 3, 4, 5, 6, 7, "\xC4\xEE\xEC.BMP", "   "}},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.line);
    const TileFields f = ReadTileFields(c.line);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{f.x, f.y, f.width, f.height, f.shift_left, f.shift_up, f.light}),
              (std::array{c.fields.x, c.fields.y, c.fields.width, c.fields.height,
                          c.fields.shift_left, c.fields.shift_up, c.fields.light}));
    EXPECT_EQ(f.file, c.fields.file);
    EXPECT_EQ(f.mirror, c.fields.mirror);
  }
}

// Each integer field of a TILE line reads as StrToInt reads its text, the blanks that stand after
// the comma before it left out.
TEST(MissionTextTest, TileIntegerFieldsReadAsStrToInt) {
  for (const IntCase& c : IntegerForms()) {
    SCOPED_TRACE("text: '" + c.text + "'");
    // The expected error shows the text without its leading blanks too: " -0x10" is looked up as
    // "-0x10".
    std::string piece = c.text;
    while (!piece.empty() && IsBlank(piece.front())) piece.erase(0, 1);
    // Tries the text as x, which follows the keyword, and as light, the last integer before the
    // quoted fields, because the two are bounded differently.
    for (const bool first : {true, false}) {
      const std::string line = first ? "TILE " + c.text + ",2,3,4,5,6,7,\"A\",\"X\""
                                     : "TILE 1,2,3,4,5,6, " + c.text + ",\"A\",\"X\"";
      int32_t expected = 0;
      if (!TryStrToInt(piece, expected)) {
        EXPECT_EQ(ConvertErrorOf([&] { ReadTileFields(line); }), ConvertText(piece));
        // Goes on to the other position, so a text that is no integer is checked in both.
        continue;
      }
      const TileFields fields = ReadTileFields(line);
      EXPECT_EQ(first ? fields.x : fields.light, expected);
      EXPECT_EQ(fields.file, "A");
    }
  }
}

TEST(MissionTextTest, TileFieldErrorNamesTheBadField) {
  // Blanks before a comma belong to the field and make it fail: "100 " is no integer. After TILES
  // the keyword ends at its fourth letter, so the S falls into the first field, giving 'S 1'.
  const std::pair<std::string, std::string> cases[] = {
      {"TILE 100 , 200, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"", "100 "},
      {"TILE a, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"", "a"},
      {"TILE 1,,3,4,5,6,7,\"A.BMP\",\"   \"", ""},
      {"TILE 1,2,3,4,5,6,7 ,\"A.BMP\",\"   \"", "7 "},
      {"TILE 1,2,3,4,5,6,7 \"A.BMP\" \"   \"", ""},  // no comma after light
      {"TILE 1, 2, 3", ""},
      {"TILE", ""},
      {"TILES 1,2,3,4,5,6,7,\"A\",\"X\"", "S 1"},
  };
  for (const auto& [line, field] : cases) {
    EXPECT_EQ(ConvertErrorOf([&] { ReadTileFields(line); }), ConvertText(field)) << line;
  }
}

TEST(MissionTextTest, TileFormatFollowsTheFirstDot) {
  // At most three characters are taken after the first dot, so A.B.C gives B.C and .BMPX gives
  // BMP. Without a dot they come from the start of the name: NOEXT gives NOE. Case is kept.
  const std::pair<std::string, std::string> cases[] = {
      {"ROCK.RLE", "RLE"}, {"A.BMP", "BMP"}, {"x.bmp", "bmp"}, {"NOEXT", "NOE"}, {"A.B", "B"},
      {"A.", ""},          {"AB", "AB"},     {"", ""},         {"A.B.C", "B.C"}, {".BMPX", "BMP"},
  };
  for (const auto& [file, format] : cases) {
    EXPECT_EQ(TileFormat(file), format) << file;
  }
}

}  // namespace
}  // namespace vesk
