#pragma once
// Where the board's drawings land on the screen, for tests that check what covers what.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "board_test_support.h"
#include "domain/game_session.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label_3d.h"
#include "presentation/board/screen_box.h"

namespace velmor::testing {

using ScreenRect = ScreenBox;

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
      add_label_to_box(r, *label, camera, viewport);
    } else if (auto* mesh = dynamic_cast<const MeshInstance3D*>(n)) {
      if (below && (!mesh->is_visible_in_tree() || !mesh->mesh())) continue;
      add_mesh_to_box(r, *mesh, camera, viewport);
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
