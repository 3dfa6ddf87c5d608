/*
 * Pins hashes and random numbers to fixed outputs and compares the deterministic maths with the
 * standard library. Exact values guard the hash and the generator, while the maths is allowed a
 * small tolerance. Bounds, reseeding, signed zeros and non-finite input are checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/det_math.h"
#include "engine/core/hash32.h"
#include "engine/core/seeded_rng.h"

namespace velmor {
namespace {

TEST(Hash32, GoldenValuesNeverChange) {
  struct Case {
    const char* text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"642817:3:0:layout", 1748865425u},
      {"-1:3:1:layout", 2080250781u},
      {"642817:1:features", 155009781u},
      {"", 2872998923u},
  };
  for (const auto& c : cases) EXPECT_EQ(hash32(c.text), c.expected) << c.text;
}

// The order matters: each call advances the generator, so these are its first four outputs.
TEST(SeededRng, GoldenOutputsForSeed42) {
  SeededRng rng(42);
  EXPECT_EQ(rng.randi(), 565663470u);
  EXPECT_EQ(rng.randi(), 3244226384u);
  EXPECT_EQ(rng.randi(), 2504567229u);
  EXPECT_EQ(rng.randi(), 903561869u);
}

TEST(SeededRng, RangesStayInsideAndReseedRepeats) {
  SeededRng a(7), b(7);
  for (int i = 0; i < 2000; ++i) {
    int64_t v = a.randi_range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 4);
    ASSERT_EQ(v, b.randi_range(-3, 4));
    double f = a.randf();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
    // Keeps b in step with a, which has just drawn a real.
    b.randf();
  }
  EXPECT_EQ(a.randi_range(5, 5), 5);
  // A reversed range yields its first bound.
  EXPECT_EQ(a.randi_range(5, 2), 5);
  a.seed(42);
  EXPECT_EQ(a.randi(), 565663470u);
}

TEST(DetMath, MatchesLibraryWithinTolerance) {
  for (double x = -40.0; x <= 40.0; x += 0.0137) {
    ASSERT_NEAR(det_math::sin(x), std::sin(x), 1e-14) << x;
    ASSERT_NEAR(det_math::cos(x), std::cos(x), 1e-14) << x;
    ASSERT_NEAR(det_math::atan(x), std::atan(x), 1e-14) << x;
  }
  // Far from zero the tolerance is looser, 1e-9 instead of 1e-14.
  const double big[] = {1e3, 12345.678, 1e5, -98765.4321, 1e6};
  for (double x : big) {
    EXPECT_NEAR(det_math::sin(x), std::sin(x), 1e-9) << x;
    EXPECT_NEAR(det_math::cos(x), std::cos(x), 1e-9) << x;
  }
}

TEST(DetMath, Atan2QuadrantsAndEdges) {
  const double values[] = {-5.0, -1.0, -0.3, -0.0, 0.0, 0.3, 1.0, 5.0, 1e-300, -1e300};
  for (double y : values) {
    for (double x : values) {
      double expected = std::atan2(y, x);
      double got = det_math::atan2(y, x);
      ASSERT_NEAR(got, expected, 1e-14) << y << "," << x;
      // The difference between 0.0 and -0.0 is zero, so the sign needs its own check.
      ASSERT_EQ(std::signbit(got), std::signbit(expected)) << y << "," << x;
    }
  }
  EXPECT_TRUE(std::isnan(det_math::sin(INFINITY)));
  EXPECT_TRUE(std::isnan(det_math::atan2(NAN, 1.0)));
}

}  // namespace
}  // namespace velmor
