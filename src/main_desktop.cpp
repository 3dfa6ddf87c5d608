/*
 * Runs the desktop game from window to exit code. The platform comes up first, then the scene and
 * its frame loop, and the scene draws whenever the loop's draw signal fires. A platform that fails
 * to start ends the run with code 1, while missing translation tables only leave a message.
 */
#include "main_desktop.h"

#include <iostream>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"
#include "presentation/ui/localization.h"
#include "shell/main_game_scene.h"

namespace velmor {

int run_desktop_game(const std::vector<std::string>& user_args) {
  set_user_args(user_args);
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
  std::string table_errors;
  if (Localization::load_tables(&table_errors) == 0) {
    std::cerr << "velmor: no translation tables " << table_errors << "\n";
  }

  // The inner scope destroys the loop and then the scene before the platform they were built on is
  // shut down.
  int code = 0;
  {
    GameSceneOptions options;
    options.adaptive_resolution = true;
    GameScene scene(platform, std::move(options));
    FrameLoop loop(platform, scene.tree());
    auto draw = loop.draw.connect([&](GlDevice& device, glm::ivec2 size) {
      std::string why;
      if (!scene.draw(device, size, &why)) {
        std::cerr << "velmor: " << why << "\n";
        scene.tree().quit(1);
      }
    });
    scene.start();
    code = loop.run();
    // GPU objects go while their context still exists.
    draw.disconnect();
    scene.release_gpu();
  }
  platform.shutdown();
  return code;
}

}  // namespace velmor
