#include "geometry/projection.h"

#include <cmath>
#include <limits>

namespace vesk {

int32_t NearestEven(long double value) {
  constexpr long double kLow = std::numeric_limits<int32_t>::min();
  constexpr long double kHigh = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) return 0;
  // Written out rather than left to the floating-point environment's rounding mode, which a
  // library could have changed.
  long double whole = std::floor(value);
  const long double fraction = value - whole;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  if (whole <= kLow) return std::numeric_limits<int32_t>::min();
  if (whole >= kHigh) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(whole);
}

int32_t NearestQuotient(long double n, int32_t divisor) {
  return NearestEven(n / static_cast<long double>(divisor));
}

}  // namespace vesk
