/*
 * Chooses the material for each surface of an instance: the override for the whole instance first,
 * then the one for that surface, then the mesh's own, and null when none is set.
 */
#include "engine/render/mesh_instance3d.h"

namespace velmor {

void MeshInstance3D::set_surface_override_material(size_t surface, std::shared_ptr<Material> m) {
  // Skipped entries become null, meaning no override.
  if (_surface_overrides.size() <= surface) _surface_overrides.resize(surface + 1);
  _surface_overrides[surface] = std::move(m);
}

std::shared_ptr<Material> MeshInstance3D::surface_override_material(size_t surface) const {
  return surface < _surface_overrides.size() ? _surface_overrides[surface] : nullptr;
}

std::shared_ptr<Material> MeshInstance3D::active_material(size_t surface) const {
  if (material_override) return material_override;
  if (auto m = surface_override_material(surface)) return m;
  if (_mesh && surface < _mesh->surface_count()) return _mesh->surface_material(surface);
  return nullptr;
}

}  // namespace velmor
