/*
 * Turns a node's transform and a camera's axes into world-space quads. pixel_axes gives the world
 * vectors of one source pixel, and Sprite3D scales them by half the texture size to reach the four
 * corners around the node. The output lists are appended to, so several overlays can share them.
 */
#include "engine/ui/overlay_3d.h"

#include <glm/geometric.hpp>

#include "engine/ui/canvas.h"

namespace velmor::ui {

void Overlay3D::pixel_axes(const glm::vec3& camera_right, const glm::vec3& camera_up,
                           glm::vec3& right, glm::vec3& up) const {
  Transform3D world = global_transform();
  if (billboard == BillboardMode::DISABLED) {
    right = world.basis[0];
    up = world.basis[1];
  } else {
    // Facing the camera, keeping the node's own scale.
    float sx = glm::length(world.basis[0]), sy = glm::length(world.basis[1]);
    right = camera_right * sx;
    up = camera_up * sy;
    if (billboard == BillboardMode::FIXED_Y) {
      // Dropping y and normalising keeps full width when the camera rolls: (0.6, 0.8, 0) becomes
      // (1, 0, 0). A vertical right axis has no direction left, so world x replaces a division by
      // zero.
      glm::vec3 flat(camera_right.x, 0.0f, camera_right.z);
      float len = glm::length(flat);
      right = (len > 1e-6f ? flat / len : glm::vec3(1, 0, 0)) * sx;
      up = glm::vec3(0, sy, 0);
    }
  }
  right *= _pixel_size;
  up *= _pixel_size;
}

void Sprite3D::build_geometry(const glm::vec3& camera_right, const glm::vec3& camera_up,
                              std::vector<Label3DVertex>& vertices, std::vector<uint32_t>& indices,
                              std::vector<Label3DRun>& runs) const {
  if (!_texture || !_texture->valid() || modulate.a <= 0) return;
  glm::vec3 right, up;
  pixel_axes(camera_right, camera_up, right, up);
  glm::vec3 center = global_position();
  glm::vec3 half_x = right * (_texture->width * 0.5f), half_y = up * (_texture->height * 0.5f);
  uint32_t color = to_rgba8(modulate);
  // Indices count from the vertices already present: after 8 of them this quad uses 8, 9, 10, 8,
  // 10, 11.
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  auto corner = [&](glm::vec3 p, float u, float v) {
    vertices.push_back({p.x, p.y, p.z, u, v, color});
  };
  corner(center - half_x + half_y, 0, 0);
  corner(center + half_x + half_y, 1, 0);
  corner(center + half_x - half_y, 1, 1);
  corner(center - half_x - half_y, 0, 1);
  // Recorded before the indices are pushed, since the current length is where this run starts.
  runs.push_back({_texture.get(), static_cast<uint32_t>(indices.size()), 6});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

}  // namespace velmor::ui
