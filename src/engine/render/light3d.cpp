#include "engine/render/light3d.h"

#include <glm/geometric.hpp>

namespace velmor {

// A z axis scaled to almost nothing has no direction, so straight down stands in.
glm::vec3 Light3D::direction() const {
  glm::vec3 d = -global_transform().basis[2];
  float l = glm::length(d);
  return l > 1e-9f ? d / l : glm::vec3(0, -1, 0);
}

}  // namespace velmor
