// Start-up of the game on the offscreen video driver, from nothing to the first drawn frame of
// the home menu with no cover over it: the window and its GL context, the translation tables,
// the scene (controller, board, UI, sounds), the intro, the preparation cover and its four
// steps, the showcase board and the menu. A fresh user data folder each time, so every run is
// a first start. The goal is under 2 s on this machine's software GL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"
#include "presentation/ui/localization.h"
#include "scratch_dir.h"
#include "shell/main.h"
#include "shell/main_game_scene.h"

namespace {

using namespace velmor;

void BM_StartupToHomeMenu(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  init_package_roots();
  int run = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    bench::ScratchDir data("startup_" + std::to_string(run++));
    files::set_user_data_dir_override(data.path());
    Main::reset_startup_shown();
    auto began = std::chrono::steady_clock::now();

    SdlPlatform platform;
    PlatformConfig config;
    config.window_size = {1280, 800};
    config.hidden = true;
    config.vsync = false;
    std::string error;
    if (!platform.init(config, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    Localization::load_tables();
    {
      GameSceneOptions options;
      options.silent = true;
      options.system_locale = "pt_BR";
      GameScene scene(platform, options);
      FrameLoop loop(platform, scene.tree());
      auto draw = loop.draw.connect(
          [&](GlDevice& device, glm::ivec2 size) { scene.draw(device, size, nullptr); });
      scene.start();
      while (!scene.home_drawn() && loop.frames_run() < 5000) loop.run_frame();
      auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began);
      state.SetIterationTime(took.count());
      frames += loop.frames_run();
      if (!scene.home_drawn()) state.SkipWithError("the home menu was never drawn");
      draw.disconnect();
      scene.release_gpu();
    }
    platform.shutdown();
    files::set_user_data_dir_override({});
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToHomeMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
