#include "platform/integer_text.h"

#include <cstdint>

#include "platform/errors.h"

namespace vesk {
namespace {

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digits' value with the sign applied must lie in the signed 32-bit range, -2147483648
// included, whether they are decimal or hexadecimal: "$7FFFFFFF" is the largest value, "$FFFFFFFF"
// and "-$FFFFFFFF" are none. Leading zeros never count against the range.
bool ParseDigits(std::string_view digits, bool negative, uint32_t base, int32_t& value) {
  if (digits.empty()) return false;
  const uint32_t limit = negative ? 2147483648u : 2147483647u;
  uint32_t magnitude = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0 || static_cast<uint32_t>(d) >= base) return false;
    const uint32_t digit = static_cast<uint32_t>(d);
    if (magnitude > (limit - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
  // Only spaces may lead, not other blanks; nothing at all may follow the digits.
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::string_view rest = text.substr(pos);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    return ParseDigits(rest.substr(1), negative, 16, value);
  }
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    return ParseDigits(rest.substr(2), negative, 16, value);
  }
  return ParseDigits(rest, negative, 10, value);
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) ThrowConvertError(text);
  return value;
}

}  // namespace vesk
