#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/aabb.h"
#include "engine/render/material.h"

namespace velmor {

// One drawable part of a mesh: triangle lists with optional normals, uvs and vertex colours
// (arrays either empty or one entry per position), and its material.
struct MeshArrays {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;  // empty: every three positions are a triangle

  void append(const MeshArrays& other);
  // Face normals averaged per vertex, for arrays that came without normals.
  void generate_normals();
};

struct MeshSurface {
  std::string name;
  MeshArrays arrays;
  std::shared_ptr<Material> material;
};

// Geometry as data. Each change bumps `revision` so the renderer re-uploads its GPU copy.
class Mesh {
 public:
  Mesh();
  ~Mesh();
  Mesh(const Mesh&) = default;
  Mesh& operator=(const Mesh&) = default;
  Mesh(Mesh&&) = default;
  Mesh& operator=(Mesh&&) = default;
  uint64_t id() const { return _id; }
  uint64_t revision() const { return _revision; }

  // Fails (false with a reason) on mismatched array lengths or indices out of range.
  bool add_surface(MeshArrays arrays, std::shared_ptr<Material> material = nullptr,
                   std::string name = "", std::string* error = nullptr);
  size_t surface_count() const { return _surfaces.size(); }
  const MeshSurface& surface(size_t i) const { return _surfaces[i]; }
  std::shared_ptr<Material> surface_material(size_t i) const { return _surfaces[i].material; }
  void set_surface_material(size_t i, std::shared_ptr<Material> m);
  // Index of the surface with that name, or -1.
  int find_surface(const std::string& name) const;
  void clear();

  Aabb aabb() const { return _aabb; }
  std::string name;
  // Expires when the mesh is destroyed, so that whoever keeps a copy of it elsewhere (the
  // renderer's GPU buffers) can let go of that copy at once.
  std::weak_ptr<void> life_token() const { return _life; }
  // How many meshes have been destroyed so far: when it moves on, copies kept elsewhere may
  // have lost their mesh.
  static uint64_t destroyed_count();

  // A mesh only ever drawn (a board's merged geometry) may give up its arrays once a renderer
  // that allows it holds a GPU copy of every surface: the surfaces, materials and box stay, the
  // vertices are in one place instead of two. Such a renderer then never evicts that copy.
  void set_drawn_only(bool drawn_only) { _drawn_only = drawn_only; }
  bool drawn_only() const { return _drawn_only; }
  // Frees every surface's arrays (the box stays); no revision change, nothing to draw anew.
  void release_arrays();
  bool arrays_released() const { return _arrays_released; }

 private:
  std::shared_ptr<void> _life = std::make_shared<char>();
  bool _drawn_only = false;
  bool _arrays_released = false;
  uint64_t _id;
  uint64_t _revision = 1;
  std::vector<MeshSurface> _surfaces;
  Aabb _aabb;
};

}  // namespace velmor
