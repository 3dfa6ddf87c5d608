#pragma once
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/model_data.h"
#include "kit_mesh.h"

namespace velmor::kit {

// Name of the material of every vertex-coloured kit surface (the board lays the kit material
// over it).
inline constexpr const char* PAINT_MATERIAL = "City_Kit";

// One model file being put together: a root node named after the file, child nodes with
// transforms, each holding vertex-coloured geometry and any number of plain-material surfaces.
class KitModel {
 public:
  explicit KitModel(std::string root_name);

  // A node under `parent` (0 is the root), placed by `transform` relative to it.
  int node(const std::string& name, const glm::mat4& transform = glm::mat4(1.0f), int parent = 0);
  // The vertex-coloured geometry of a node.
  MeshBuilder& paint(int node = 0);
  // Geometry of a node drawn with a plain named material (no vertex colours); materials of the
  // same name are one material.
  MeshBuilder& plain(int node, const std::string& material, Rgb color, float roughness = 0.5f,
                     Rgb emission = Rgb{0, 0, 0}, float emission_strength = 0.0f,
                     bool transparent = false, float alpha = 1.0f);

  AoSettings ao;

  ModelData build() const;

 private:
  struct Surface {
    std::unique_ptr<MeshBuilder> mesh;
    std::string material;  // empty for the paint surface
  };
  struct Node {
    std::string name;
    glm::mat4 transform;
    int parent;
    std::vector<Surface> surfaces;
  };
  glm::mat4 to_model(int node) const;

  std::vector<Node> _nodes;
  std::vector<ModelMaterial> _materials;
};

// Common transforms.
glm::mat4 at(glm::vec3 p);
glm::mat4 at(glm::vec3 p, float yaw_radians);
glm::mat4 turn(float yaw_radians);
glm::mat4 tilt_x(float radians);
glm::mat4 tilt_z(float radians);
glm::mat4 sized(glm::vec3 s);

}  // namespace velmor::kit
