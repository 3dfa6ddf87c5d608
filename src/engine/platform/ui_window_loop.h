#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/color.h"

namespace velmor {

class GlDevice;
class Platform;
class SceneTree;

namespace ui {
class UiRoot;
}

// Runs a UI tree in the platform's window, the way the drawing tools show their pictures:
// every frame clears to `clear`, follows the window's pixel size and draws the tree. With a
// screenshot path it draws one frame, writes it as PNG and stops. Typed text reaches the
// fields while one has the focus. Problems are told on stderr after `tool`; returns the
// program's exit status (0 when the picture was written or the window was closed).
// `before_draw`, when set, runs every frame before the tree is drawn (offscreen pictures the
// tree shows). `draw_behind`, when set, draws the picture under the tree into the window's
// target of that pixel size and answers whether it did (else the frame is cleared as usual).
int run_ui_window(Platform& platform, SceneTree& tree, ui::UiRoot& root,
                  const std::string& screenshot, Color clear, const std::string& tool,
                  std::function<void(GlDevice&)> before_draw = {},
                  std::function<bool(GlDevice&, glm::ivec2)> draw_behind = {});

}  // namespace velmor
