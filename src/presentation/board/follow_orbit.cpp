#include "presentation/board/follow_orbit.h"

#include <cmath>

#include "presentation/board/settling_ease.h"

namespace velmor {

namespace {

constexpr double PI = 3.14159265358979323846;

double wrap_angle(double a) {
  a = std::fmod(a + PI, 2.0 * PI);
  if (a < 0.0) a += 2.0 * PI;
  return a - PI;
}

}  // namespace

glm::vec3 FollowOrbit::direction(const glm::vec3& behind, double delta) {
  const bool flat = behind.x == 0.0f && behind.z == 0.0f;
  const double target = flat ? angle : std::atan2(double(behind.x), double(behind.z));
  if (!initialized) {
    initialized = true;
    angle = target;
    angular_velocity = 0.0;
  } else if (delta > 0.0) {
    // The exact step of x'' = -2R x' - R^2 x over delta, x the angle's offset from the target.
    const double arc = wrap_angle(target - angle);
    const double x0 = -arc;
    const double m = angular_velocity + RESPONSE * x0;
    const double d = std::exp(-RESPONSE * delta);
    angle = wrap_angle(angle + arc + (x0 + m * delta) * d);
    angular_velocity = (angular_velocity - RESPONSE * m * delta) * d;
    // At rest on the target: land on it rather than creep toward it for ever.
    if (std::fabs(wrap_angle(target - angle)) <= board::SETTLE_ANGLE &&
        std::fabs(angular_velocity) <= board::SETTLE_ANGLE) {
      angle = target;
      angular_velocity = 0.0;
    }
  }
  return {float(std::sin(angle)), 0.0f, float(std::cos(angle))};
}

}  // namespace velmor
