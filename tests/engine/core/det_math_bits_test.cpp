// The deterministic maths pinned to the bit: outcomes built on it (lane poses, contacts) must come
// out the same on every machine and compiler, so a table of inputs keeps its exact results,
// written as hexadecimal floats.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/det_math.h"

namespace velmor {
namespace {

// The %a format writes a double exactly, so a value printed by a failure can be pasted into the
// tables without rounding.
std::string hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// Compares bit patterns because == treats 0.0 and -0.0 as equal and would let a lost sign pass.
void expect_bits(double got, double want, const std::string& what) {
  EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
      << what << ": " << hex(got) << " instead of " << hex(want);
}

TEST(DetMathBits, SinCosAtan) {
  struct Row {
    double x, sin, cos, atan;
  };
  // Covers both zeros, a value near 1e-8, multiples of pi/4 and arguments up to a million. The
  // cosine at 0x1.921fb54442d18p+0 is tiny but not zero, because that double is only the nearest
  // one to pi/2. For the 1e-8 row x * x / 2 is about 5e-17, too small to move the cosine off 1.
  const Row rows[] = {
      {0x0p+0, 0x0p+0, 0x1p+0, 0x0p+0},
      {-0x0p+0, -0x0p+0, 0x1p+0, -0x0p+0},
      {0x1.5798ee2308c3ap-27, 0x1.5798ee2308c3ap-27, 0x1p+0, 0x1.5798ee2308c3ap-27},
      {0x1p-1, 0x1.eaee8744b05fp-2, 0x1.c1528065b7d5p-1, 0x1.dac670561bb4fp-2},
      {-0x1p-1, -0x1.eaee8744b05fp-2, 0x1.c1528065b7d5p-1, -0x1.dac670561bb4fp-2},
      {0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1, 0x1.54e04c05d06ap-1},
      {0x1p+0, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1, 0x1.921fb54442d18p-1},
      {-0x1p+0, -0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1, -0x1.921fb54442d18p-1},
      {0x1.921fb54442d18p+0, 0x1p+0, 0x1.1a64c6628b80ep-54, 0x1.00fe987ed02ffp+0},
      {0x1p+1, 0x1.d18f6ead1b446p-1, -0x1.aa22657537205p-2, 0x1.1b6e192ebbe44p+0},
      {0x1.8p+1, 0x1.210386db6d55bp-3, -0x1.fae04be85e5d2p-1, 0x1.3fc176b7a856p+0},
      {0x1.921fb54442d18p+1, 0x1.1a64c6628b80ep-53, -0x1p+0, 0x1.433b8a322ddd2p+0},
      {-0x1.3p+2, 0x1.ffa34def8e46p-1, 0x1.34096e1d37b75p-5, -0x1.5d013c41adabep+0},
      {0x1.4p+3, -0x1.1689ef5f34f53p-1, -0x1.ad9ac890c6b1fp-1, 0x1.789bd2c160054p+0},
      {0x1.908p+6, -0x1.946216f45105cp-2, 0x1.d662b351b6a32p-1, 0x1.8f913021950c4p+0},
      {0x1.81cd6c8b43958p+13, -0x1.687d5890974a5p-1, 0x1.6b94c3bbe24b8p-1, 0x1.921a664fe1dc4p+0},
      {-0x1.81cd6e9e1b08ap+16, -0x1.5a0fd0d209b87p-5, 0x1.ff8afef125a18p-1, -0x1.921f0b65b7967p+0},
      {0x1.e848p+19, -0x1.6664b2568d87dp-2, 0x1.df9df9906d328p-1, 0x1.921fa47d4b30dp+0},
  };
  for (const Row& r : rows) {
    expect_bits(det_math::sin(r.x), r.sin, "sin " + hex(r.x));
    expect_bits(det_math::cos(r.x), r.cos, "cos " + hex(r.x));
    expect_bits(det_math::atan(r.x), r.atan, "atan " + hex(r.x));
  }
}

TEST(DetMathBits, Atan2) {
  // The y coordinate comes first, in the argument order of atan2.
  struct Row {
    double y, x, angle;
  };
  // On the negative x axis the sign of a zero y picks the side: 0.0 gives pi and -0.0 gives -pi.
  // In the row with y near 1e-300 and x near -1e300 the quotient is too small for a double, and
  // the angle must still come out as pi.
  const Row rows[] = {
      {0x0p+0, 0x1p+0, 0x0p+0},
      {0x1p+0, 0x0p+0, 0x1.921fb54442d18p+0},
      {0x0p+0, -0x1p+0, 0x1.921fb54442d18p+1},
      {-0x0p+0, -0x1p+0, -0x1.921fb54442d18p+1},
      {0x1p+0, 0x1p+0, 0x1.921fb54442d18p-1},
      {-0x1p+0, -0x1p+0, -0x1.2d97c7f3321d2p+1},
      {0x1.3333333333333p-2, -0x1.4p+2, 0x1.8a73fb77155a4p+1},
      {-0x1.4p+2, 0x1.3333333333333p-2, -0x1.82c841a9e7e2fp+0},
      {0x1.56e1fc2f8f359p-997, -0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+1},
      {0x1.eb851eb851eb8p-3, 0x1p+0, 0x1.e265682776e76p-3},
      {-0x1p+1, 0x1p-1, -0x1.5368c951e9cfdp+0},
  };
  // The message carries both inputs in hexadecimal, so a failing row can be found in the table by
  // its text.
  for (const Row& r : rows) {
    expect_bits(det_math::atan2(r.y, r.x), r.angle, "atan2 " + hex(r.y) + ", " + hex(r.x));
  }
}

}  // namespace
}  // namespace velmor
