#pragma once

namespace velmor::det_math {

// sin, cos and atan2 built only from + - * / so that outcome code gives the same bits on every
// machine and compiler. Accurate to about 1e-15 of the <cmath> results.
double sin(double x);
double cos(double x);
double atan2(double y, double x);
double atan(double x);

constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 6.28318530717958647692;

}  // namespace velmor::det_math
