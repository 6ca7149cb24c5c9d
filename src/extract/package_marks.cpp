#include "extract/package_marks.h"

#include "mission/mission_text.h"

namespace vesk {
namespace {

// The rules count positions from 1, as the game's tools do; a position outside the line reads as a
// character that is neither a digit nor a quote.
using Pos = int64_t;

char At(std::string_view s, Pos pos) {
  return pos >= 1 && pos <= static_cast<Pos>(s.size()) ? s[static_cast<size_t>(pos - 1)] : '\0';
}

bool IsDigitAt(std::string_view s, Pos pos) {
  const char c = At(s, pos);
  return c >= '0' && c <= '9';
}

// The two quotes around the name; q2 is 0 when the line has fewer than two quotes.
struct Quotes {
  Pos q1 = 0;
  Pos q2 = 0;
};

Quotes FindQuotes(std::string_view s) {
  Quotes quotes;
  const size_t first = s.find('"');
  if (first == std::string_view::npos) return quotes;
  quotes.q1 = static_cast<Pos>(first) + 1;
  const size_t second = s.find('"', first + 1);
  if (second != std::string_view::npos) quotes.q2 = static_cast<Pos>(second) + 1;
  return quotes;
}

// A digit that belongs to the name: the positions before q1 are the keyword's, so a digit there
// (a line like `X5""`) must not move the mark out of the quotes.
bool IsNameDigit(std::string_view s, const Quotes& quotes, Pos pos) {
  return pos > quotes.q1 && IsDigitAt(s, pos);
}

// The first position of the run of digits that ends just before e, never before q1 + 1.
Pos RunStart(std::string_view s, const Quotes& quotes, Pos e) {
  Pos start = e;
  while (start - 1 > quotes.q1 && IsDigitAt(s, start - 1)) --start;
  return start;
}

// The characters 1 .. start - 1, the mark, then the characters e .. L.
std::string ReplaceRun(std::string_view s, Pos start, Pos e) {
  std::string marked(s.substr(0, static_cast<size_t>(start - 1)));
  marked += '!';
  marked += s.substr(static_cast<size_t>(e - 1));
  return marked;
}

// A name without a number: the mark goes to the end of the line, as the remark it then is, or
// after the remark the line already has.
std::string AppendMark(std::string_view s) {
  std::string marked(s);
  marked += s.find(';') == std::string_view::npos ? ";!" : "!";
  return marked;
}

// The Z field: the text between the third and the fourth comma at or after position e. Without a
// fourth comma the text is empty, which the integer conversion refuses.
int32_t ReadZ(std::string_view s, Pos e) {
  int commas = 0;
  size_t from = 0;
  std::string_view text;
  for (size_t i = static_cast<size_t>(e - 1); i < s.size(); ++i) {
    if (s[i] != ',') continue;
    ++commas;
    if (commas == 3) {
      from = i + 1;
    } else if (commas == 4) {
      text = s.substr(from, i - from);
      break;
    }
  }
  return StrToInt(TrimView(text));
}

}  // namespace

MarkedPoly MarkPolyNumber(std::string_view line) {
  const Quotes quotes = FindQuotes(line);
  if (quotes.q2 == 0) return {std::string(line), std::nullopt};
  const Pos q2 = quotes.q2;
  MarkedPoly result;
  Pos e = q2;
  if (IsNameDigit(line, quotes, q2 - 1) || IsNameDigit(line, quotes, q2 - 2)) {
    if (!IsNameDigit(line, quotes, q2 - 1)) e = q2 - 1;
    result.line = ReplaceRun(line, RunStart(line, quotes, e), e);
  } else {
    result.line = AppendMark(line);
  }
  result.z = ReadZ(line, e);
  return result;
}

std::string MarkCompanionNumber(std::string_view line) {
  const Quotes quotes = FindQuotes(line);
  if (quotes.q2 == 0) return std::string(line);
  if (!IsNameDigit(line, quotes, quotes.q2 - 5)) return AppendMark(line);
  const Pos e = quotes.q2 - 4;
  return ReplaceRun(line, RunStart(line, quotes, e), e);
}

std::optional<std::string> CompanionBaseName(std::string_view name) {
  const Pos length = static_cast<Pos>(name.size());
  const bool last_is_digit = IsDigitAt(name, length);
  const bool before_is_digit = IsDigitAt(name, length - 1);
  if (!last_is_digit && !before_is_digit) return std::nullopt;
  if (before_is_digit && !last_is_digit) return std::string(name.substr(0, name.size() - 1));
  return std::string(name);
}

std::string CompanionName(std::string_view base) {
  std::string name(base);
  name += "EXP1";
  return name;
}

}  // namespace vesk
