/*
 * Computes sine, cosine and arctangent with plain double arithmetic. sin and cos bring the angle
 * into a quarter turn around zero with reduce, then pick a kernel and a sign by quadrant. atan
 * shifts its argument close to one of a few known angles and adds a polynomial for the rest, and
 * atan2 settles the special cases and the half plane around it. The order of operations is part of
 * the result: regrouping a sum changes the bits and can lose the rounding corrections.
 */
#include "engine/core/det_math.h"

#include <cstdint>
#include <limits>

// Polynomial kernels and argument reduction in the classic minimax style. Only + - * / are used,
// and -ffp-contract=off keeps the compiler from fusing them, so results are bit-identical
// everywhere.

namespace velmor::det_math {
namespace {

// Sine coefficients for x^3, x^5 and on, close to the Taylor ones: S1 is nearly -1/6, S2 nearly
// 1/120.
constexpr double S1 = -1.66666666666666324348e-01;
constexpr double S2 = 8.33333333332248946124e-03;
constexpr double S3 = -1.98412698298579493134e-04;
constexpr double S4 = 2.75573137070700676789e-06;
constexpr double S5 = -2.50507602534068634195e-08;
constexpr double S6 = 1.58969099521155010221e-10;

// Cosine coefficients from x^4 on; C1 is nearly 1/24. The leading 1 - x*x/2 is formed in
// kernel_cos itself.
constexpr double C1 = 4.16666666666666019037e-02;
constexpr double C2 = -1.38888888888741095749e-03;
constexpr double C3 = 2.48015872894767294178e-05;
constexpr double C4 = -2.75573143513906633035e-07;
constexpr double C5 = 2.08757232129817482790e-09;
constexpr double C6 = -1.13596475577881948265e-11;

// pi/2 split in three pieces so that n * piece is exact for |n| < 2^20.
constexpr double INV_PIO2 = 6.36619772367581382433e-01;
constexpr double PIO2_1 = 1.57079632673412561417e+00;
constexpr double PIO2_2 = 6.07710050630396597660e-11;
constexpr double PIO2_2T = 2.02226624879595063154e-21;
constexpr double PIO2_3 = 2.02226624871116645580e-21;
constexpr double PIO2_3T = 8.47842766036889956997e-32;

// sin on [-pi/4, pi/4]; y is the tail of the reduced argument.
double kernel_sin(double x, double y) {
  double z = x * x;
  double v = z * x;
  double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double kernel_cos(double x, double y) {
  double z = x * x;
  double w = z * z;
  double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
  double hz = 0.5 * z;
  w = 1.0 - hz;
  // (1.0 - w) - hz is what rounding lost in w; adding it back keeps the last bits.
  return w + (((1.0 - w) - hz) + (z * r - x * y));
}

bool is_finite(double x) {
  // Only NaN differs from itself, so x == x rules it out.
  return x == x && x != std::numeric_limits<double>::infinity() &&
         x != -std::numeric_limits<double>::infinity();
}

// Reduces x to y0 + y1 in [-pi/4, pi/4] and returns the quadrant.
int reduce(double x, double& y0, double& y1) {
  double q = x * INV_PIO2;
  // Beyond 2^20 quarter turns the three-piece split is no longer exact; fold whole turns off
  // first (game angles never get there, but the result must stay finite and deterministic).
  if (q > 1048576.0 || q < -1048576.0) {
    double turns = static_cast<double>(static_cast<int64_t>(x / TAU));
    x = x - turns * TAU;
    q = x * INV_PIO2;
  }
  // The cast cuts toward zero, so adding half with the sign of q rounds to the nearest: 1.3 gives
  // 1, -1.6 gives -2.
  int64_t n = static_cast<int64_t>(q + (q < 0 ? -0.5 : 0.5));
  double fn = static_cast<double>(n);
  double r = x - fn * PIO2_1;
  double w = fn * PIO2_2;
  double t = r;
  r = t - w;
  w = fn * PIO2_2T - ((t - r) - w);
  t = r;
  double w2 = fn * PIO2_3;
  double r2 = (t - w) - w2;
  double wt = fn * PIO2_3T - (((t - w) - r2) - w2);
  y0 = r2 - wt;
  // What rounding lost in y0; the kernels take it as their tail y.
  y1 = (r2 - y0) - wt;
  // % keeps the sign in C++, so n = -1 gives -1, then 3 after the shift into 0..3.
  return static_cast<int>(((n % 4) + 4) % 4);
}

// The arctangents of 0.5, 1, 1.5 and infinity; ATAN_LO holds the part of each that does not fit in
// the double.
constexpr double ATAN_HI[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                              9.82793723247329054082e-01, 1.57079632679489655800e+00};
constexpr double ATAN_LO[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                              1.39033110312309984516e-17, 6.12323399573676603587e-17};
constexpr double AT[] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};
constexpr double PI_LO = 1.2246467991473531772e-16;

}  // namespace

double sin(double x) {
  if (!is_finite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (x > -0.7853981633974483 && x < 0.7853981633974483) {
    // Here x^3/6 is far below the last bit of x, and returning x keeps the sign of a zero.
    if (x > -1e-9 && x < 1e-9) return x;
    return kernel_sin(x, 0.0);
  }
  double y0, y1;
  // sin(2.0): q is about 1.27, so n = 1 and 0.4292 is left; its cosine, 0.9093, is the answer.
  switch (reduce(x, y0, y1)) {
    case 0:
      return kernel_sin(y0, y1);
    case 1:
      return kernel_cos(y0, y1);
    case 2:
      return -kernel_sin(y0, y1);
    default:
      return -kernel_cos(y0, y1);
  }
}

double cos(double x) {
  if (!is_finite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (x > -0.7853981633974483 && x < 0.7853981633974483) return kernel_cos(x, 0.0);
  double y0, y1;
  switch (reduce(x, y0, y1)) {
    case 0:
      return kernel_cos(y0, y1);
    case 1:
      return -kernel_sin(y0, y1);
    case 2:
      return -kernel_cos(y0, y1);
    default:
      return kernel_sin(y0, y1);
  }
}

double atan(double x) {
  if (x != x) return x;
  bool negative = x < 0;
  double a = negative ? -x : x;
  // From 2^66 on, infinity included, the result is pi/2 to the last bit.
  if (a >= 7.378697629483821e19)
    return negative ? -(ATAN_HI[3] + ATAN_LO[3]) : ATAN_HI[3] + ATAN_LO[3];
  int id;
  if (a < 0.4375) {
    if (a < 3.725290298461914e-09) return x;
    id = -1;
  } else if (a < 1.1875) {
    if (a < 0.6875) {
      id = 0;
      // atan(a) = atan(c) + atan((a - c) / (1 + a*c)), here with c = 0.5 and both parts doubled.
      // With c = 1.5 below, a = 2 becomes 0.125, and 0.9828 + 0.1244 gives 1.1071.
      a = (2.0 * a - 1.0) / (2.0 + a);
    } else {
      id = 1;
      a = (a - 1.0) / (a + 1.0);
    }
  } else if (a < 2.4375) {
    id = 2;
    a = (a - 1.5) / (1.0 + 1.5 * a);
  } else {
    id = 3;
    a = -1.0 / a;
  }
  double z = a * a;
  double w = z * z;
  // Even and odd coefficients are summed apart, each as a polynomial in w.
  double s1 = z * (AT[0] + w * (AT[2] + w * (AT[4] + w * (AT[6] + w * (AT[8] + w * AT[10])))));
  double s2 = w * (AT[1] + w * (AT[3] + w * (AT[5] + w * (AT[7] + w * AT[9]))));
  double result;
  if (id < 0) {
    result = a - a * (s1 + s2);
  } else {
    result = ATAN_HI[id] - ((a * (s1 + s2) - ATAN_LO[id]) - a);
  }
  return negative ? -result : result;
}

double atan2(double y, double x) {
  if (x != x || y != y) return x + y;
  const double inf = std::numeric_limits<double>::infinity();
  // -0.0 < 0 is false, so the sign of a zero is read from 1.0 / y, which is -infinity for it.
  bool y_negative = y < 0 || (y == 0 && 1.0 / y < 0);
  bool x_negative = x < 0 || (x == 0 && 1.0 / x < 0);
  if (y == 0) {
    if (!x_negative) return y;
    return y_negative ? -PI : PI;
  }
  if (x == 0) return y_negative ? -PI / 2 : PI / 2;
  if (x == inf || x == -inf) {
    if (y == inf || y == -inf) {
      double v = x_negative ? 3.0 * PI / 4 : PI / 4;
      return y_negative ? -v : v;
    }
    double v = x_negative ? PI : 0.0;
    return y_negative ? -v : v;
  }
  if (y == inf || y == -inf) return y_negative ? -PI / 2 : PI / 2;
  double ratio = y / x;
  double z;
  // Two finite numbers can still overflow here, as 1e300 / 1e-300 does; the angle is then a right
  // one.
  if (ratio == inf || ratio == -inf) {
    z = PI / 2;
  } else {
    z = atan(ratio < 0 ? -ratio : ratio);
  }
  if (!x_negative) return y_negative ? -z : z;
  // Left half plane: z is measured from the negative x axis. For y = 1, x = -1, z is pi/4 and the
  // result 3*pi/4. PI_LO is the part of pi that PI cannot hold.
  double v = PI - (z - PI_LO);
  return y_negative ? -v : v;
}

}  // namespace velmor::det_math
