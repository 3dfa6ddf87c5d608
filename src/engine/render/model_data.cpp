/*
 * Answers questions about a loaded model's node tree: finding a node by name, placing it in model
 * space and measuring the whole model.
 */
#include "engine/render/model_data.h"

#include <glm/common.hpp>

namespace velmor {

void ModelBounds::expand(const glm::vec3& p) {
  if (!valid) {
    // The first point sets both corners; growing from the default zero box would wrongly take in
    // the origin.
    min = max = p;
    valid = true;
    return;
  }
  min = glm::min(min, p);
  max = glm::max(max, p);
}

int ModelData::find_node(const std::string& name) const {
  // Pushing in reverse makes the first root, and later the first child, come off the stack first.
  std::vector<int> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    if (i < 0 || i >= static_cast<int>(nodes.size())) continue;
    if (nodes[i].name == name) return i;
    stack.insert(stack.end(), nodes[i].children.rbegin(), nodes[i].children.rend());
  }
  return -1;
}

glm::mat4 ModelData::global_transform(int node) const {
  glm::mat4 m(1.0f);
  // Parent links come from a validated hierarchy (no cycles), but stay bounded anyway.
  for (size_t guard = 0;
       node >= 0 && node < static_cast<int>(nodes.size()) && guard <= nodes.size(); ++guard) {
    // Each parent multiplies from the left, so C under B under A gives A * B * C.
    m = nodes[node].transform * m;
    node = nodes[node].parent;
  }
  return m;
}

ModelBounds ModelData::merged_bounds() const {
  ModelBounds bounds;
  for (size_t i = 0; i < nodes.size(); ++i) {
    int mesh = nodes[i].mesh;
    if (mesh < 0 || mesh >= static_cast<int>(meshes.size())) continue;
    glm::mat4 m = global_transform(static_cast<int>(i));
    for (const ModelSurface& s : meshes[mesh].surfaces) {
      for (const glm::vec3& p : s.positions) bounds.expand(glm::vec3(m * glm::vec4(p, 1.0f)));
    }
  }
  return bounds;
}

}  // namespace velmor
