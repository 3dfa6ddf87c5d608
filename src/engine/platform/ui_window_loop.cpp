/*
 * Shows a UI tree in a window through a FrameLoop, or draws one frame of it into a PNG. The work
 * happens in the handler of the loop's draw signal, which shares `status` and `written` with the
 * code after the loop.
 */
#include "engine/platform/ui_window_loop.h"

#include <cstdio>

#include "engine/core/scene_tree.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/ui_root.h"

namespace velmor {

int run_ui_window(Platform& platform, SceneTree& tree, ui::UiRoot& root,
                  const std::string& screenshot, Color clear, const std::string& tool,
                  std::function<void(GlDevice&)> before_draw,
                  std::function<bool(GlDevice&, glm::ivec2)> draw_behind) {
  int status = 0;
  auto text_input = root.text_input_target_changed.connect(
      [&](ui::Control* field) { platform.set_text_input(field != nullptr); });
  FrameLoop loop(platform, tree);
  ui::Canvas canvas;
  ui::CanvasRenderer renderer;
  bool written = false;
  auto drawing = loop.draw.connect([&](GlDevice& device, glm::ivec2 target) {
    root.set_window_size(ui::Vec2(static_cast<float>(target.x), static_cast<float>(target.y)));
    if (before_draw) before_draw(device);
    // A hook may have left an offscreen target bound, so the window's own is bound again before
    // anything is drawn for it.
    if (before_draw || draw_behind) device.bind_target(nullptr);
    // The clear is skipped only when draw_behind says it filled the target.
    if (!draw_behind || !draw_behind(device, target)) device.clear(clear);
    root.render(canvas);
    std::string why;
    if (!renderer.draw(device, canvas, root.content_scale(), ui::Vec2(0.0f), &why)) {
      std::fprintf(stderr, "%s: %s\n", tool.c_str(), why.c_str());
      status = 1;
      // The quit ends the open-ended loop; `status` carries the failure to the caller.
      tree.quit(1);
      return;
    }
    if (!screenshot.empty() && !written) {
      Image frame = device.read_pixels(0, 0, target.x, target.y);
      if (!frame.save_png(screenshot, &why)) {
        std::fprintf(stderr, "%s: %s\n", tool.c_str(), why.c_str());
        status = 1;
      }
      // Set even when saving failed, so that error isn't followed by "no frame was drawn".
      written = true;
      tree.quit(status);
    }
  });
  if (screenshot.empty()) {
    loop.run();
  } else {
    loop.run_frame();
    if (!written) {
      std::fprintf(stderr, "%s: no frame was drawn\n", tool.c_str());
      status = 1;
    }
  }
  // The GL resources go here, while the platform and its device still exist.
  renderer.release();
  return status;
}

}  // namespace velmor
