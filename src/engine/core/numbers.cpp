#include "engine/core/numbers.h"

#include <cmath>
#include <limits>

namespace velmor {

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  int64_t r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) --q;
  return q;
}

int64_t floor_mod(int64_t a, int64_t b) {
  int64_t r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

double floor_mod(double a, double b) {
  double r = a - b * std::floor(a / b);
  // Guard against a - b*floor(a/b) landing exactly on b through rounding.
  if (b > 0.0 ? r >= b : r <= b) r -= b;
  return r;
}

double round_half_away_real(double x) {
  // std::round is exact (no transcendental work) and rounds half away from zero.
  return std::round(x);
}

int64_t round_half_away(double x) { return trunc_to_int(std::round(x)); }

int64_t trunc_to_int(double x) {
  if (std::isnan(x)) return 0;
  constexpr double kMax = 9223372036854775807.0;
  if (x >= kMax) return std::numeric_limits<int64_t>::max();
  if (x <= -kMax) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(x);
}

}  // namespace velmor
