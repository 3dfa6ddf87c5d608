#pragma once
#include <glm/vec3.hpp>

#include "engine/render/transform3d.h"

namespace velmor {

// An axis-aligned box: corner `position` and non-negative `size`. An "empty" box (never grown)
// merges as nothing.
struct Aabb {
  glm::vec3 position{0.0f};
  glm::vec3 size{0.0f};
  bool valid = false;

  Aabb() = default;
  Aabb(const glm::vec3& pos, const glm::vec3& sz) : position(pos), size(sz), valid(true) {}
  static Aabb from_min_max(const glm::vec3& lo, const glm::vec3& hi) { return Aabb(lo, hi - lo); }

  glm::vec3 end() const { return position + size; }
  glm::vec3 center() const { return position + size * 0.5f; }
  bool has_point(const glm::vec3& p) const;
  bool intersects(const Aabb& o) const;
  // Grows to take in a point (a box that was never grown becomes that point).
  void expand_to(const glm::vec3& p);
  Aabb merged(const Aabb& o) const;
  // The box around the eight transformed corners.
  Aabb transformed(const Transform3D& t) const;
  bool is_equal_approx(const Aabb& o, float eps = 1e-4f) const;
};

}  // namespace velmor
