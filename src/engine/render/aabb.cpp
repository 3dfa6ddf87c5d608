/*
 * Answers containment, overlap, growth and transform questions for boxes kept as a corner and a
 * size. The methods look at the valid flag first, so an empty box holds no point, meets nothing
 * and adds nothing to a merge.
 */
#include "engine/render/aabb.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace velmor {

bool Aabb::has_point(const glm::vec3& p) const {
  if (!valid) return false;
  glm::vec3 e = end();
  return p.x >= position.x && p.y >= position.y && p.z >= position.z && p.x <= e.x && p.y <= e.y &&
         p.z <= e.z;
}

// Bounds are inclusive: boxes that only share a face intersect.
bool Aabb::intersects(const Aabb& o) const {
  if (!valid || !o.valid) return false;
  glm::vec3 a = end(), b = o.end();
  return position.x <= b.x && o.position.x <= a.x && position.y <= b.y && o.position.y <= a.y &&
         position.z <= b.z && o.position.z <= a.z;
}

void Aabb::expand_to(const glm::vec3& p) {
  if (!valid) {
    position = p;
    size = glm::vec3(0.0f);
    valid = true;
    return;
  }
  // Both corners are read before position changes, since end() is computed from it.
  glm::vec3 lo = glm::min(position, p), hi = glm::max(end(), p);
  position = lo;
  size = hi - lo;
}

Aabb Aabb::merged(const Aabb& o) const {
  if (!o.valid) return *this;
  if (!valid) return o;
  return from_min_max(glm::min(position, o.position), glm::max(end(), o.end()));
}

Aabb Aabb::transformed(const Transform3D& t) const {
  if (!valid) return *this;
  // Centre/extent form: the new half-extent is |basis| times the old one.
  glm::vec3 c = t.xform(center());
  glm::vec3 h = size * 0.5f;
  glm::vec3 nh(0.0f);
  // A 2-unit cube turned 45 degrees about z has half-extents of 1, so nh.x = 0.707 + 0.707 =
  // 1.414.
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) nh[row] += std::fabs(t.basis[col][row]) * h[col];
  }
  return from_min_max(c - nh, c + nh);
}

bool Aabb::is_equal_approx(const Aabb& o, float eps) const {
  if (valid != o.valid) return false;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(position[i] - o.position[i]) > eps || std::fabs(size[i] - o.size[i]) > eps)
      return false;
  }
  return true;
}

}  // namespace velmor
