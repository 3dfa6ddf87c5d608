/*
 * Assembles a model as a tree of nodes whose geometry is collected in mesh builders, then turns it
 * into ModelData. Callers add nodes, draw into the builders returned by paint() and plain(), and
 * call build() last. Nodes and materials are referred to by their index in append-only lists, so
 * an index stays valid once given out. The free functions at the end make the transforms that
 * place nodes and primitives.
 */
#include "kit_model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velmor::kit {

KitModel::KitModel(std::string root_name) {
  // The root takes index 0 and parent -1, which ends the walk in to_model() and marks a root in
  // build().
  _nodes.push_back({std::move(root_name), glm::mat4(1.0f), -1, {}});
  ModelMaterial paint;
  paint.name = PAINT_MATERIAL;
  paint.roughness = 0.85f;
  _materials.push_back(paint);
}

int KitModel::node(const std::string& name, const glm::mat4& transform, int parent) {
  _nodes.push_back({name, transform, parent, {}});
  return int(_nodes.size()) - 1;
}

MeshBuilder& KitModel::paint(int node) {
  auto& surfaces = _nodes[size_t(node)].surfaces;
  for (Surface& s : surfaces) {
    if (s.material.empty()) return *s.mesh;
  }
  // Builders live on the heap, so references already handed out survive this shift of the
  // surfaces.
  surfaces.insert(surfaces.begin(), Surface{std::make_unique<MeshBuilder>(), ""});
  return *surfaces.front().mesh;
}

// The first call for a material name fixes its look; later calls with that name ignore their
// colour, roughness and other settings, even on another node.
MeshBuilder& KitModel::plain(int node, const std::string& material, Rgb color, float roughness,
                             Rgb emission, float emission_strength, bool transparent, float alpha) {
  bool known = false;
  for (const ModelMaterial& m : _materials) known = known || m.name == material;
  if (!known) {
    ModelMaterial m;
    m.name = material;
    m.base_color = to_linear(color);
    m.base_color.a = alpha;
    m.roughness = roughness;
    glm::vec4 e = to_linear(emission);
    m.emission = glm::vec3(e) * emission_strength;
    m.transparent = transparent;
    _materials.push_back(m);
  }
  auto& surfaces = _nodes[size_t(node)].surfaces;
  for (Surface& s : surfaces) {
    if (s.material == material) return *s.mesh;
  }
  surfaces.push_back(Surface{std::make_unique<MeshBuilder>(), material});
  return *surfaces.back().mesh;
}

// Multiplies each ancestor on the left while climbing, giving root * parent * node.
glm::mat4 KitModel::to_model(int node) const {
  glm::mat4 m(1.0f);
  for (int n = node; n >= 0; n = _nodes[size_t(n)].parent) m = _nodes[size_t(n)].transform * m;
  return m;
}

ModelData KitModel::build() const {
  // Gathered before any baking, so a surface is also shaded by nodes that come later in the list.
  std::vector<PlacedBuilder> everything;
  for (size_t i = 0; i < _nodes.size(); ++i) {
    for (const Surface& s : _nodes[i].surfaces)
      everything.push_back({s.mesh.get(), to_model(int(i))});
  }
  ModelData model;
  model.materials = _materials;
  for (size_t i = 0; i < _nodes.size(); ++i) {
    const Node& n = _nodes[i];
    ModelNode out;
    out.name = n.name;
    out.transform = n.transform;
    out.parent = n.parent;
    ModelMesh mesh;
    mesh.name = n.name;
    for (const Surface& s : n.surfaces) {
      if (s.mesh->empty()) continue;
      bool painted = s.material.empty();
      ModelSurface surface = bake_surface(*s.mesh, to_model(int(i)), everything, ao, painted);
      int material = 0;
      for (size_t m = 0; m < _materials.size(); ++m) {
        if (_materials[m].name == (painted ? std::string(PAINT_MATERIAL) : s.material)) {
          material = int(m);
        }
      }
      surface.material = material;
      mesh.surfaces.push_back(std::move(surface));
    }
    // A node without geometry still gets its entry below, keeping output indices equal to those in
    // _nodes, which the parent links rely on.
    if (!mesh.surfaces.empty()) {
      out.mesh = int(model.meshes.size());
      model.meshes.push_back(std::move(mesh));
    }
    model.nodes.push_back(out);
  }
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    int parent = model.nodes[i].parent;
    if (parent < 0) {
      model.roots.push_back(int(i));
    } else {
      model.nodes[size_t(parent)].children.push_back(int(i));
    }
  }
  for (ModelMaterial& m : model.materials) {
    for (const ModelMesh& mesh : model.meshes) {
      for (const ModelSurface& s : mesh.surfaces) {
        // Comparing addresses works because both sides refer to elements of model.materials.
        if (s.has_vertex_colors() && &model.materials[size_t(s.material)] == &m)
          m.vertex_color = true;
      }
    }
  }
  return model;
}

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

// Turns about the local origin first, then moves: with p = (2, 0, 0) and a quarter turn, (1, 0, 0)
// becomes (0, 0, -1) and lands at (2, 0, -1).
glm::mat4 at(glm::vec3 p, float yaw) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), p), yaw, glm::vec3(0, 1, 0));
}

glm::mat4 turn(float yaw) { return glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)); }

glm::mat4 tilt_x(float r) { return glm::rotate(glm::mat4(1.0f), r, glm::vec3(1, 0, 0)); }

glm::mat4 tilt_z(float r) { return glm::rotate(glm::mat4(1.0f), r, glm::vec3(0, 0, 1)); }

glm::mat4 sized(glm::vec3 s) { return glm::scale(glm::mat4(1.0f), s); }

}  // namespace velmor::kit
