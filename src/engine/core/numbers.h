#pragma once
// Integer and rounding helpers shared by all outcome code. Every negative tick, offset or
// coordinate goes through these so that the game, the editor and the verifier agree.

#include <cstdint>

namespace velmor {

// Quotient rounded toward negative infinity. b must not be 0.
int64_t floor_div(int64_t a, int64_t b);
// Remainder with the sign of b (so floor_mod(-1, 4) == 3). b must not be 0.
int64_t floor_mod(int64_t a, int64_t b);
// Quotient rounded toward positive infinity. b must not be 0.
int64_t ceil_div(int64_t a, int64_t b);
// Real remainder with the sign of b: a - b * floor(a / b).
double floor_mod(double a, double b);

// Rounds half away from zero: 2.5 -> 3, -2.5 -> -3.
int64_t round_half_away(double x);
// Same rounding, kept as a double (for values that may exceed int64).
double round_half_away_real(double x);

// Truncation toward zero, saturating at the int64 limits and giving 0 for NaN.
int64_t trunc_to_int(double x);

template <typename T>
constexpr T clamp_value(T v, T lo, T hi) {
  return v < lo ? lo : (hi < v ? hi : v);
}

}  // namespace velmor
