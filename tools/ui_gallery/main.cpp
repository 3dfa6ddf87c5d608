// Shows every control of the UI toolkit in each of its states; with --kit, the game's kit in its
// two looks instead, in the language of --locale (pt_BR by default); with --honours, a player's
// honours and every badge picture, in that language. With --screenshot PATH it
// draws one frame offscreen, writes it as PNG and exits (0 on success).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/ui_window_loop.h"
#include "gallery_screen.h"
#include "honours_gallery.h"
#include "kit_gallery.h"
#include "presentation/ui/localization.h"

using namespace velmor;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: ui_gallery [--kit | --honours] [--locale LOCALE] [--scroll PIXELS] "
               "[--screenshot out.png] [--size WIDTHxHEIGHT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  std::string locale = "pt_BR";
  bool kit = false;
  bool honours = false;
  float scroll = 0;
  glm::ivec2 size(1280, 800);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (arg == "--size" && i + 1 < argc) {
      if (!parse_window_size(argv[++i], size)) return usage();
    } else if (arg == "--kit") {
      kit = true;
    } else if (arg == "--honours") {
      honours = true;
    } else if (arg == "--locale" && i + 1 < argc) {
      locale = argv[++i];
    } else if (arg == "--scroll" && i + 1 < argc) {
      char* end = nullptr;
      scroll = std::strtof(argv[++i], &end);
      if (!end || *end) return usage();
    } else {
      return usage();
    }
  }
  if (!screenshot.empty()) prefer_offscreen_drivers();
  SdlPlatform platform;
  PlatformConfig config;
  config.title = "UI gallery";
  config.window_size = size;
  config.hidden = !screenshot.empty();
  config.vsync = screenshot.empty();
  std::string error;
  if (!platform.init(config, &error)) {
    std::fprintf(stderr, "ui_gallery: %s\n", error.c_str());
    return 1;
  }

  int status = 0;
  {
    SceneTree tree;
    auto* root = tree.root()->make_child<ui::UiRoot>();
    glm::ivec2 pixels = platform.window_size_pixels();
    root->set_window_size(ui::Vec2(static_cast<float>(pixels.x), static_cast<float>(pixels.y)));
    if (kit || honours) {
      std::string errors;
      if (Localization::load_tables(&errors) == 0)
        std::fprintf(stderr, "ui_gallery: no translation tables %s\n", errors.c_str());
      Localization::apply(locale);
      // Narrow windows draw one canvas pixel per window pixel, as the game's portrait screens.
      bool narrow = pixels.x < 760;
      if (narrow)
        root->set_base_size(ui::Vec2(static_cast<float>(pixels.x), static_cast<float>(pixels.y)));
      if (honours) {
        ui_gallery::build_honours_gallery(*root, narrow);
        root->update_layout();
      } else {
        ui_gallery::build_kit_gallery(*root, narrow);
        ui_gallery::pose_kit_gallery(*root, tree, scroll);
      }
    } else {
      ui_gallery::build_gallery(*root);
      ui_gallery::pose_gallery(*root, tree);
    }

    status = run_ui_window(platform, tree, *root, screenshot, Color(0, 0, 0, 1), "ui_gallery");
  }
  platform.shutdown();
  return status;
}
