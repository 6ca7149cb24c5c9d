/*
 * Checks the rounding and the oblique projection that turn map depth and elevation into picture
 * rows. NearestEven and NearestQuotient round to the nearest integer with ties going to the even
 * one, and the projection's integer results are tested against the same rule. Expected values are
 * worked out by hand, or by a second formula in the test over many inputs.
 */
#include "geometry/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace vesk {
namespace {

// Values beyond the int32_t range stop at its ends, infinities included, and NaN gives 0. At the
// lower end -2147483647.5 is a tie and goes to the even -2147483648. The rows with 1e-18 need a
// long double wider than double: otherwise 0.5 + 1e-18 is exactly 0.5 and rounds to 0, not 1.
TEST(ProjectionTest, NearestRoundsHalvesToTheEvenNeighbour) {
  const struct {
    long double value;
    int32_t expected;
  } cases[] = {
      {2.5L, 2},
      {3.5L, 4},
      {-2.5L, -2},
      {-3.5L, -4},
      {0.5L, 0},
      {-0.5L, 0},
      {1.5L, 2},
      {2.4999L, 2},
      {2.5001L, 3},
      {-7.71L, -8},
      {101.12L, 101},
      {0, 0},
      {1e12L, std::numeric_limits<int32_t>::max()},
      {-1e12L, std::numeric_limits<int32_t>::min()},
      // The range's ends and just inside them.
      {2147483646.5L, 2147483646},
      {2147483646.51L, 2147483647},
      {2147483647.0L, 2147483647},
      {-2147483647.5L, -2147483648},
      {-2147483647.49L, -2147483647},
      {-2147483648.4L, -2147483648},
      {std::numeric_limits<long double>::infinity(), std::numeric_limits<int32_t>::max()},
      {-std::numeric_limits<long double>::infinity(), std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<long double>::quiet_NaN(), 0},
      // Tiny fractions that double precision would lose.
      {0.5L + 1e-18L, 1},
      {-0.5L - 1e-18L, -1},
      {-1e-18L, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestEven(c.value), c.expected) << double(c.value);
}

TEST(ProjectionTest, NearestIsTheFloorRuleOverManyValues) {
  // The rule written with the floor: the floor, or one more above a half or at a half when odd.
  const auto by_floor = [](long double value) {
    long double whole = std::floor(value);
    const long double fraction = value - whole;
    // For -2.5 the floor is -3 and the fraction 0.5; -3 is odd, so the result is -2. The remainder
    // of a negative odd number is -1, hence the test against 0 and not 1.
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
    return static_cast<int32_t>(whole);
  };
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  // The range stays far inside int32_t, because by_floor casts without limiting the value.
  std::uniform_int_distribution<int64_t> wholes(-3'000'000, 3'000'000);
  const long double fractions[] = {0, 0.25L, 0.5L, 0.75L, 0.4999999L, 0.5000001L, 1e-15L};
  for (int i = 0; i < 20000; ++i) {
    const long double whole = static_cast<long double>(wholes(random));
    for (const long double fraction : fractions) {
      for (const long double value : {whole + fraction, whole - fraction}) {
        ASSERT_EQ(NearestEven(value), by_floor(value)) << static_cast<double>(value);
      }
    }
  }
}

TEST(ProjectionTest, QuotientIsRoundedOnceWithTiesToEven) {
  // 12.5 lies between 12 and 13 and goes to 12, while 13.5 goes to 14.
  EXPECT_EQ(NearestQuotient(25, 2), 12);
  EXPECT_EQ(NearestQuotient(27, 2), 14);
  EXPECT_EQ(NearestQuotient(-25, 2), -12);
  EXPECT_EQ(NearestQuotient(7, 3), 2);
  EXPECT_EQ(NearestQuotient(8, 1), 8);
}

TEST(ProjectionTest, DepthAndLiftUseTheCosinesOfFiftyAndFortyDegrees) {
  // A new figure's corners: 8n pixels down the picture are these depths.
  EXPECT_EQ(ObliqueProjection::DepthOf(8), 12);
  EXPECT_EQ(ObliqueProjection::DepthOf(16), 25);
  EXPECT_EQ(ObliqueProjection::DepthOf(24), 37);
  EXPECT_EQ(ObliqueProjection::DepthOf(32), 50);
  EXPECT_EQ(ObliqueProjection::DepthOf(65), 101);
  // PixelsOfDepth and Lift keep their fractions, so they are compared within a tolerance.
  EXPECT_NEAR(static_cast<double>(ObliqueProjection::PixelsOfDepth(100)), 64.27876097, 1e-8);
  EXPECT_NEAR(static_cast<double>(ObliqueProjection::Lift(10)), 7.660444431, 1e-9);
}

TEST(ProjectionTest, PictureYRoundsTheDifferenceOnce) {
  const struct {
    long double depth;
    long double elevation;
    int32_t expected;
  } cases[] = {
      {12, 0, 8},        // 7.713
      {50, 0, 32},       // 32.139
      {12, 10, 0},       // 7.713 - 7.660 = 0.053: each part rounded alone would give 8 - 8 = 0 too
      {101, 0, 65},      // 64.921
      {340, 10, 211},    // 218.548 - 7.660 = 210.887
      {0, 50, -38},      // -38.302
      {-467, -6, -296},  // -300.182 + 4.596
      {7, 2, 3},         // 4.4995 - 1.532 = 2.967: rounding each part first gives 4 - 2 = 2
  };
  // Rounding each part first would also fail for (-467, -6): -300 + 5 = -295 instead of -296.
  for (const auto& c : cases) {
    EXPECT_EQ(ObliqueProjection::PictureY(c.depth, c.elevation), c.expected)
        << double(c.depth) << " " << double(c.elevation);
  }
}

}  // namespace
}  // namespace vesk
