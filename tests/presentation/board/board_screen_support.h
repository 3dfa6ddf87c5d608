#pragma once
// Where the board's drawings land on the screen, for tests that check what covers what.
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "board_test_support.h"
#include "domain/game_session.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label_3d.h"

namespace velmor::testing {

// A drawing's rectangle in window pixels (y down); empty until a point is added.
struct ScreenRect {
  glm::vec2 lo{1e9f}, hi{-1e9f};
  void add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool empty() const { return hi.x < lo.x; }
  bool overlaps(const ScreenRect& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
  }
};

// A camera-facing text's quads (outline included) or a mesh's box corners; with `below`, every
// visible mesh under `node` as well.
inline ScreenRect screen_rect(const Node* node, const Camera3D& camera, glm::vec2 viewport,
                              bool below = false) {
  ScreenRect r;
  std::vector<const Node*> stack{node};
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (below) {
      for (size_t i = 0; i < n->child_count(); ++i) stack.push_back(n->child(i));
    }
    if (auto* label = dynamic_cast<const ui::Label3D*>(n)) {
      const Transform3D eye = camera.eye_transform();
      std::vector<ui::Label3DVertex> vertices;
      std::vector<uint32_t> indices;
      std::vector<ui::Label3DRun> runs;
      label->build_geometry(glm::normalize(eye.basis[0]), glm::normalize(eye.basis[1]), vertices,
                            indices, runs);
      for (const auto& v : vertices) r.add(camera.unproject_position({v.x, v.y, v.z}, viewport));
    } else if (auto* mesh = dynamic_cast<const MeshInstance3D*>(n)) {
      if (below && (!mesh->is_visible_in_tree() || !mesh->mesh())) continue;
      const Aabb box = mesh->local_aabb();
      for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner(k & 1 ? box.end().x : box.position.x,
                               k & 2 ? box.end().y : box.position.y,
                               k & 4 ? box.end().z : box.position.z);
        r.add(camera.unproject_position(mesh->global_transform().xform(corner), viewport));
      }
    }
  }
  return r;
}

// A packaged map built with its kit models in a window of `viewport`, framed between HUD bars
// taking `top` and `bottom` of its height, with `session` planning on it for `frames` frames.
inline void show_planning_under_bars(BoardFixture& b, const Json& level, glm::vec2 viewport,
                                     double top, double bottom, VelmorSession& session,
                                     int frames) {
  b.state().viewport_size = viewport;
  b.view->show_level(level);
  b.view->cameras().set_hud_band(top, bottom);
  session.begin_planning();
  b.view->session_drawing().update_session(session);
  for (int i = 0; i < frames; ++i) b.frame();
}

}  // namespace velmor::testing
