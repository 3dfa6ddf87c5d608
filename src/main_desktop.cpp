#include "main_desktop.h"

#include <iostream>

#include "engine/core/color.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"

namespace velmor {

int run_desktop_game(const std::vector<std::string>& user_args) {
  SdlPlatform platform;
  PlatformConfig config;
  config.title = "Velmor Drift";
  config.window_size = {1280, 800};
  config.resizable = true;
  std::string error;
  if (!platform.init(config, &error)) {
    std::cerr << "velmor: " << error << "\n";
    return 1;
  }

  SceneTree tree;
  FrameLoop loop(platform, tree);
  // No game screens yet: a clear sky-blue background until the board view draws here.
  auto clear = loop.draw.connect(
      [](GlDevice& device, glm::ivec2) { device.clear(Color(0.53f, 0.70f, 0.86f, 1.0f)); });
  int code = loop.run();
  platform.shutdown();
  return code;
}

}  // namespace velmor
