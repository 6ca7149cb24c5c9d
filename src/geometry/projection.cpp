#include "geometry/projection.h"

#include <cmath>
#include <limits>

namespace vesk {

int32_t NearestEven(long double value) {
  constexpr long double kLow = std::numeric_limits<int32_t>::min();
  constexpr long double kHigh = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) return 0;
  // Beyond the range's ends, rounding cannot bring the value back inside it.
  if (value <= kLow) return std::numeric_limits<int32_t>::min();
  if (value >= kHigh) return std::numeric_limits<int32_t>::max();
  // Inside it, the value's whole part is exact as an integer, and taking it cuts toward zero
  // whatever rounding mode a library may have set: no call into the floating-point environment,
  // which outlines ask for millions of times.
  int64_t whole = static_cast<int64_t>(value);
  if (static_cast<long double>(whole) > value) whole -= 1;  // the floor
  const long double fraction = value - static_cast<long double>(whole);
  if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) whole += 1;
  return static_cast<int32_t>(whole);
}

int32_t NearestQuotient(long double n, int32_t divisor) {
  return NearestEven(n / static_cast<long double>(divisor));
}

}  // namespace vesk
