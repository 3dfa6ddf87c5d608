#pragma once
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/node3d.h"

namespace velmor {

// Draws a mesh at the node's transform. Identical mesh + material pairs across instances are
// drawn together in one instanced call by the renderer.
class MeshInstance3D : public Node3D {
 public:
  explicit MeshInstance3D(std::string name = "MeshInstance3D") : Node3D(std::move(name)) {}
  MeshInstance3D(std::string name, std::shared_ptr<Mesh> mesh)
      : Node3D(std::move(name)), _mesh(std::move(mesh)) {}

  const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
  void set_mesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

  // Replaces every surface's material when set.
  std::shared_ptr<Material> material_override;
  // Per-surface replacements (index = surface); null entries keep the mesh's material.
  void set_surface_override_material(size_t surface, std::shared_ptr<Material> m);
  std::shared_ptr<Material> surface_override_material(size_t surface) const;
  // The material the renderer will use for a surface.
  std::shared_ptr<Material> active_material(size_t surface) const;

  bool cast_shadow = true;

  Aabb local_aabb() const override { return _mesh ? _mesh->aabb() : Aabb(); }

 private:
  std::shared_ptr<Mesh> _mesh;
  std::vector<std::shared_ptr<Material>> _surface_overrides;
};

}  // namespace velmor
