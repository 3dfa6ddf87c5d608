/*
 * Makes the nodes that models are put together from: add_part wraps a shape in a mesh and hangs
 * it, with its material and Placement, under the parent.
 */
#include "scenes/mesh_assembly.h"

#include "engine/render/primitive_meshes.h"

namespace velmor::assembly {

std::shared_ptr<StandardMaterial> plain_material(const Color& albedo, float roughness,
                                                 float metallic) {
  auto m = StandardMaterial::make(albedo);
  m->roughness = roughness;
  m->metallic = metallic;
  return m;
}

Color hex(std::string_view text) { return Color::from_hex(text).value_or(Color(1, 0, 1)); }

MeshInstance3D* add_part(Node* parent, const std::string& name, MeshArrays shape,
                         std::shared_ptr<Material> material, const Placement& placement) {
  // The parent owns the new node; the returned pointer serves for further settings, such as the
  // shadow flag of the house's gables.
  auto* part = parent->make_child<MeshInstance3D>(name, primitives::make_mesh(std::move(shape)));
  part->material_override = std::move(material);
  part->set_position(placement.at);
  part->set_rotation(placement.rotation);
  part->set_scale(placement.scale);
  return part;
}

}  // namespace velmor::assembly
