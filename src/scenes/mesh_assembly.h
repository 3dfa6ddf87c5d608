#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"

namespace velmor::assembly {

// A plain lit material: an albedo colour and a roughness, every other property at its default.
std::shared_ptr<StandardMaterial> plain_material(const Color& albedo, float roughness,
                                                 float metallic = 0.0f);

// "#rrggbb" as a colour (the models' colour tables are written that way); magenta when malformed,
// so a typo shows at once.
Color hex(std::string_view text);

// Where a mesh sits in its model: centre, rotation (Euler YXZ, radians) and scale.
struct Placement {
  glm::vec3 at{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
};

// Adds a mesh node holding the shape, with the material as its override, to `parent`.
MeshInstance3D* add_part(Node* parent, const std::string& name, MeshArrays shape,
                         std::shared_ptr<Material> material, const Placement& placement);

}  // namespace velmor::assembly
