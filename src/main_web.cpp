// The web build's entry: the game in the page's canvas, one frame per animation frame of the
// browser. The page (web/index.html) mounts the packaged files at /velmor and the player's folder
// at /velmor_user before this runs, and shows a plain message when it cannot start.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/web/web_platform.h"
#include "engine/platform/web/web_user_folder.h"
#include "engine/render/gl_device.h"
#include "presentation/ui/localization.h"
#include "shell/game_probe.h"
#include "shell/main_game_scene.h"

namespace {

struct WebGame {
  velmor::WebPlatform platform;
  std::unique_ptr<velmor::GameScene> scene;
  std::unique_ptr<velmor::FrameLoop> loop;
  velmor::Connection draw;
};

WebGame* g_game = nullptr;

EM_JS(void, velmor_page_failed, (const char* why), {
  if (typeof window.velmorStartFailed === "function") window.velmorStartFailed(UTF8ToString(why));
});

EM_JS(void, velmor_page_started, (), {
  if (typeof window.velmorStarted === "function") window.velmorStarted();
});

double g_last_frame_ms = 0.0;

void frame() {
  double start = emscripten_get_now();
  bool go_on = g_game->loop->run_frame();
  g_last_frame_ms = emscripten_get_now() - start;
  if (!go_on) emscripten_cancel_main_loop();
}

}  // namespace

// For the page's test and diagnostics: what the game shows (GameProbe), as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmor_probe() {
  static std::string text;
  velmor::Json state = velmor::Json::object();
  if (g_game && g_game->scene) {
    state = velmor::GameProbe::read(*g_game->scene);
    state["frames"] = g_game->loop->frames_run();
    state["frame_ms"] = g_last_frame_ms;
  }
  text = state.dump();
  return text.c_str();
}

// Milliseconds the last frame took on the page's main thread (processing and drawing).
extern "C" EMSCRIPTEN_KEEPALIVE double velmor_last_frame_ms() { return g_last_frame_ms; }

int main() {
  velmor::set_package_roots({"/velmor"});
  velmor::WebUserFolder::install();
  g_game = new WebGame();
  velmor::PlatformConfig config;
  config.title = "Velmor Drift";
  std::string error;
  if (!g_game->platform.init(config, &error)) {
    std::fprintf(stderr, "velmor: %s\n", error.c_str());
    velmor_page_failed(error.c_str());
    return 1;
  }
  std::string table_errors;
  if (velmor::Localization::load_tables(&table_errors) == 0) {
    std::fprintf(stderr, "velmor: no translation tables %s\n", table_errors.c_str());
  }
  g_game->scene = std::make_unique<velmor::GameScene>(g_game->platform);
  g_game->loop = std::make_unique<velmor::FrameLoop>(g_game->platform, g_game->scene->tree());
  g_game->draw = g_game->loop->draw.connect([](velmor::GlDevice& device, glm::ivec2 size) {
    std::string why;
    if (!g_game->scene->draw(device, size, &why)) {
      std::fprintf(stderr, "velmor: %s\n", why.c_str());
      g_game->scene->tree().quit(1);
    }
  });
  g_game->scene->start();
  velmor_page_started();
  // Never returns: the browser calls frame() on each animation frame from now on.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
