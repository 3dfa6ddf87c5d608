#pragma once
#include <glm/vec3.hpp>

namespace velmor {

// The heading of a camera that follows a vehicle from behind: a yaw that swings after the
// vehicle's own on a critically damped spring, so a turn of the van turns the camera smoothly
// without overshoot and the same way at any frame rate.
class FollowOrbit {
 public:
  static constexpr double RESPONSE = 5.0;  // per second

  double angle = 0.0;             // radians
  double angular_velocity = 0.0;  // radians per second
  bool initialized = false;

  // The next call starts afresh at its target.
  void clear() { initialized = false; }
  // A horizontal unit vector (sin angle, 0, cos angle) swinging toward the heading of `behind`'s
  // horizontal part: for a vehicle's back axis, the direction from the vehicle to a camera
  // behind it.
  glm::vec3 direction(const glm::vec3& behind, double delta);
};

}  // namespace velmor
