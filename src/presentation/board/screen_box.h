#pragma once
// Where a board drawing lands on the screen: the rectangle, in window pixels, that a camera
// draws a camera-facing text or a mesh's box into. Used to keep labels from covering each other.
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace velmor {

class Camera3D;
class MeshInstance3D;
namespace ui {
class Label3D;
}

// A rectangle in window pixels (y grows downwards); empty until a point is added.
struct ScreenBox {
  glm::vec2 lo{1e9f}, hi{-1e9f};
  bool empty() const { return lo.x > hi.x; }
  void add(const glm::vec2& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool overlaps(const ScreenBox& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
  }
};

// Grows `box` by the text's quads, outline included, as `camera` draws them.
void add_label_to_box(ScreenBox& box, const ui::Label3D& label, const Camera3D& camera,
                      const glm::vec2& viewport);
// Grows `box` by the corners of the mesh's bounding box (nothing for a mesh without geometry).
void add_mesh_to_box(ScreenBox& box, const MeshInstance3D& mesh, const Camera3D& camera,
                     const glm::vec2& viewport);

}  // namespace velmor
