/*
 * Projects the points of a text or a mesh into window pixels and widens a ScreenBox to hold them.
 * Both functions only add to the box they are given, so one box can gather several drawings.
 */
#include "presentation/board/screen_box.h"

#include <glm/geometric.hpp>
#include <vector>

#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label_3d.h"

namespace velmor {

void add_label_to_box(ScreenBox& box, const ui::Label3D& label, const Camera3D& camera,
                      const glm::vec2& viewport) {
  const Transform3D eye = camera.eye_transform();
  std::vector<ui::Label3DVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<ui::Label3DRun> runs;
  // Unit axes keep a scale in the camera's transform out of the text's size.
  label.build_geometry(glm::normalize(eye.basis[0]), glm::normalize(eye.basis[1]), vertices,
                       indices, runs);
  for (const auto& v : vertices) box.add(camera.unproject_position({v.x, v.y, v.z}, viewport));
}

void add_mesh_to_box(ScreenBox& box, const MeshInstance3D& mesh, const Camera3D& camera,
                     const glm::vec2& viewport) {
  const Aabb local = mesh.local_aabb();
  if (!local.valid) return;
  const Transform3D g = mesh.global_transform();
  // The bits of k pick the corner: k = 5 takes the far x, near y and far z. A rotated mesh can
  // have its screen extremes at any corner, so two opposite ones would not do.
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner(k & 1 ? local.end().x : local.position.x,
                           k & 2 ? local.end().y : local.position.y,
                           k & 4 ? local.end().z : local.position.z);
    box.add(camera.unproject_position(g.xform(corner), viewport));
  }
}

}  // namespace velmor
