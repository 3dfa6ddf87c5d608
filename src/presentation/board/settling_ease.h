#pragma once
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace velmor::board {

// Exponential eases never reach their target on their own: left alone, a camera would keep
// creeping by a few millionths of a unit a frame, so a view that looks still would never be
// still, and whatever is cached on it (the still shadows) would be redrawn every frame. Every
// ease of the board therefore lands on its target once it is this close.
inline constexpr double SETTLE_DISTANCE = 1e-4;  // world units (a pixel is about 0.02 here)
inline constexpr double SETTLE_ANGLE = 1e-5;     // radians

// The share of the way an ease of `rate` per second covers in `delta` seconds.
inline double ease_factor(double rate, double delta) { return 1.0 - std::exp(-rate * delta); }

// `value` moved the share `factor` toward `target`, or `target` itself once within `epsilon`.
inline double ease_toward(double value, double target, double factor,
                          double epsilon = SETTLE_DISTANCE) {
  const double next = value + (target - value) * factor;
  return std::fabs(target - next) <= epsilon ? target : next;
}

inline glm::vec3 ease_toward(const glm::vec3& value, const glm::vec3& target, double factor,
                             double epsilon = SETTLE_DISTANCE) {
  const glm::vec3 next = value + (target - value) * float(factor);
  return double(glm::length(target - next)) <= epsilon ? target : next;
}

}  // namespace velmor::board
