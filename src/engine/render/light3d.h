#pragma once
#include "engine/core/color.h"
#include "engine/render/node3d.h"

namespace velmor {

// A light shining along its own -z.
class Light3D : public Node3D {
 public:
  using Node3D::Node3D;
  Color color{1, 1, 1, 1};
  float energy = 1.0f;
  bool shadow_enabled = false;
  // Unit vector the light travels along (world space).
  glm::vec3 direction() const;
};

// The sun and the fill light. The first visible shadow-casting one gets the cascaded shadow map.
class DirectionalLight3D : public Light3D {
 public:
  explicit DirectionalLight3D(std::string name = "DirectionalLight3D") : Light3D(std::move(name)) {}
  // 1, 2 or 4 splits of the view depth up to `shadow_max_distance`.
  int shadow_splits = 4;
  float shadow_max_distance = 38.0f;
  // Depth offset in shadow-map texels and along the normal in texels; blur widens the filter.
  float shadow_bias = 0.1f;
  float shadow_normal_bias = 1.0f;
  float shadow_blur = 0.6f;
};

// A point light with a range; falls off to zero at the range.
class OmniLight3D : public Light3D {
 public:
  explicit OmniLight3D(std::string name = "OmniLight3D") : Light3D(std::move(name)) {}
  float range = 5.0f;
  float attenuation = 1.0f;
};

// A cone of light along -z.
class SpotLight3D : public OmniLight3D {
 public:
  explicit SpotLight3D(std::string name = "SpotLight3D") : OmniLight3D(std::move(name)) {}
  float spot_angle_degrees = 45.0f;  // half-angle of the cone
  float spot_attenuation = 1.0f;
};

}  // namespace velmor
