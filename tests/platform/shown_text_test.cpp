#include "platform/shown_text.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(ShownTextTest, TerminalTextEscapesWhatWouldDriveATerminal) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain text, \xd0\x94\xd0\x9e\xd0\x9c", "plain text, \xd0\x94\xd0\x9e\xd0\x9c"},
      {"two\nlines\tand a tab", "two\nlines\tand a tab"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"cr\rdel\x7f", "cr\\x0ddel\\x7f"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"\xc2\x9b"
       "2J",
       "\\u009b2J"},  // C1 control sequence introducer
      {"\x9b"
       "2J \xff \xe9t\xe9",
       "\\x9b2J \\xff \\xe9t\\xe9"},        // bytes that are no UTF-8
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xe2\x82", "\\xe2\\x82"},           // a cut sequence
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalText(c.text), c.shown) << c.text;
}

TEST(ShownTextTest, LongNamesAreShortened) {
  std::string storage;
  EXPECT_EQ(ShortenedBytes(std::string(kShownBytes, 'a'), storage), std::string(kShownBytes, 'a'));
  EXPECT_EQ(ShortenedBytes(std::string(1'000'000, 'b'), storage),
            std::string(kShownBytes, 'b') + "...");
  EXPECT_EQ(ShownName("\xc4\xce\xcc"), QStringLiteral("ДОМ"));
  EXPECT_EQ(ShownText(QString(1000, 'c')), QString(kShownBytes, 'c') + "...");
  // A character of two UTF-16 units across the cut is left out whole.
  const QString wide = QString(kShownBytes - 1, 'd') + QString::fromUtf8("\xf0\x9f\x98\x80") + "e";
  EXPECT_EQ(ShownText(wide), QString(kShownBytes - 1, 'd') + "...");
}

}  // namespace
}  // namespace vesk
