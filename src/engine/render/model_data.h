#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace velmor {

// One drawable piece of a mesh: triangle lists with one material.
struct ModelSurface {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // empty when the file has none
  std::vector<glm::vec2> uvs;      // empty when the file has none
  std::vector<glm::vec4> colors;   // vertex colours (linear RGBA); empty when the file has none
  std::vector<uint32_t> indices;   // three per triangle
  int material = -1;               // index into ModelData::materials, -1 for none

  bool has_vertex_colors() const { return !colors.empty(); }
};

struct ModelMesh {
  std::string name;
  std::vector<ModelSurface> surfaces;
};

struct ModelMaterial {
  std::string name;
  glm::vec4 base_color{1.0f};  // linear RGBA
  std::shared_ptr<Image> base_color_texture;
  glm::vec3 emission{0.0f};  // linear RGB, strength included
  float roughness = 1.0f;
  float metallic = 0.0f;
  // Some surface using this material carries vertex colours.
  bool vertex_color = false;
  bool transparent = false;  // alpha blending
  bool alpha_scissor = false;
  float alpha_cutoff = 0.5f;
  bool double_sided = false;
};

struct ModelNode {
  std::string name;
  glm::mat4 transform{1.0f};  // relative to the parent
  int mesh = -1;              // index into ModelData::meshes, -1 for a plain node
  int parent = -1;
  std::vector<int> children;
};

struct ModelBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool valid = false;  // false when there is no vertex at all

  void expand(const glm::vec3& p);
  glm::vec3 size() const { return valid ? max - min : glm::vec3(0.0f); }
};

// A loaded model file as plain data: the node hierarchy with names and transforms, meshes with
// their surfaces and the materials. Holds no GPU objects, so it can be made on a loader thread.
struct ModelData {
  std::string source_path;
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // top-level nodes in file order
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;

  // Index of the first node with that name (depth first from the roots), or -1.
  int find_node(const std::string& name) const;
  // The node's transform relative to the model's origin.
  glm::mat4 global_transform(int node) const;
  // The box around every vertex of every mesh node, through the nodes' global transforms.
  ModelBounds merged_bounds() const;
};

}  // namespace velmor
