// Draws one screen of the game UI offscreen, as the game builds it, at a chosen layout size,
// language and device:
//   screens --screen home|options|howto|logs|update [--size WIDTHxHEIGHT] [--locale LOCALE]
//           [--platform desktop|android|web|web-touch] [--player new|returning|signed-in|
//           developer|finished] [--level MAP_ID] [--state
//           planning|empty|one|leg|routes|driving|crash|collapsed]
//           [--scale FACTOR] [--scroll PIXELS] [--from WIDTHxHEIGHT[,WIDTHxHEIGHT...]]
//           --screenshot out.png
// The size is the UI canvas in logical pixels (1280x800 by default); --scale draws it at that
// many device pixels per logical pixel; --scroll moves the screen's scrolling area down that far
// (a large number shows its end); --from builds the screen at those sizes first, one after the
// other, and then lets it lay itself out again at --size, as a window resized or a phone turned
// does. Without --screenshot it opens a window instead.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/fake_device_queries.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/ui_window_loop.h"
#include "engine/render/renderer3d.h"
#include "engine/ui/label_3d_renderer.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/world_view.h"
#include "presentation/atelier/editor_tool_preview.h"
#include "presentation/menu/phase_tip_asset.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "screen_board.h"
#include "screen_modes.h"

using namespace velmor;

namespace {

int usage() {
  std::string names;
  for (const screens::ScreenMode& m : screens::modes())
    names += (names.empty() ? "" : "|") + m.name;
  std::fprintf(stderr,
               "usage: screens --screen %s [--size WIDTHxHEIGHT] [--locale LOCALE]\n"
               "               [--platform desktop|android|web|web-touch]\n"
               "               [--player new|returning|signed-in|developer|finished]\n"
               "               [--level MAP_ID] [--state "
               "planning|empty|one|leg|routes|driving|crash|collapsed]\n"
               "               [--scale FACTOR] [--scroll PIXELS] [--from WIDTHxHEIGHT,...]\n"
               "               [--screenshot out.png]\n",
               names.c_str());
  return 2;
}

Json packaged_levels() {
  auto path = find_packaged_file(VelmorLevelCatalog::PACKAGED_PATH);
  if (!path) return Json::array();
  auto text = files::read_text(*path, 32u << 20);
  if (!text) return Json::array();
  auto doc = json::parse(*text, json::ParseLimits{32u << 20, 64});
  return doc ? json::get_array(*doc, "levels") : Json::array();
}

// The screen's first scrolling area, depth first.
ui::ScrollContainer* first_scroll(Node& node) {
  for (Node* child : node.children()) {
    if (auto* s = dynamic_cast<ui::ScrollContainer*>(child)) return s;
    if (auto* s = first_scroll(*child)) return s;
  }
  return nullptr;
}

// The first scrolling area of the top layer of the UI (an overlay over the game UI, else the game
// UI itself).
ui::ScrollContainer* top_scroll(Node& ui_root) {
  std::vector<Node*> layers = ui_root.children();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (auto* s = dynamic_cast<ui::ScrollContainer*>(*it)) return s;
    if (auto* s = first_scroll(**it)) return s;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screen_name, screenshot, locale = "pt_BR", platform_name = "desktop";
  std::string player = "returning";
  std::string level_id, state = "planning";
  glm::ivec2 size(1280, 800);
  float scale = 1.0f;
  float scroll = 0.0f;
  std::vector<glm::ivec2> from_sizes;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--screen" && has_value) {
      screen_name = argv[++i];
    } else if (arg == "--screenshot" && has_value) {
      screenshot = argv[++i];
    } else if (arg == "--size" && has_value) {
      if (!parse_window_size(argv[++i], size)) return usage();
    } else if (arg == "--locale" && has_value) {
      locale = argv[++i];
    } else if (arg == "--platform" && has_value) {
      platform_name = argv[++i];
    } else if (arg == "--player" && has_value) {
      player = argv[++i];
    } else if (arg == "--level" && has_value) {
      level_id = argv[++i];
    } else if (arg == "--state" && has_value) {
      state = argv[++i];
    } else if (arg == "--from" && has_value) {
      std::string list = argv[++i];
      for (size_t at = 0; at <= list.size();) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        glm::ivec2 from;
        if (!parse_window_size(list.substr(at, end - at).c_str(), from)) return usage();
        from_sizes.push_back(from);
        at = end + 1;
      }
    } else if (arg == "--scroll" && has_value) {
      char* end = nullptr;
      scroll = std::strtof(argv[++i], &end);
      if (!end || *end || scroll < 0) return usage();
    } else if (arg == "--scale" && has_value) {
      char* end = nullptr;
      scale = std::strtof(argv[++i], &end);
      if (!end || *end || !(scale >= 0.5f && scale <= 4.0f)) return usage();
    } else {
      return usage();
    }
  }
  const screens::ScreenMode* mode = screens::find_mode(screen_name);
  FakeDeviceQueries device;
  if (!mode || !screens::device_for(platform_name, size, device)) return usage();

  if (!screenshot.empty()) prefer_offscreen_drivers();
  SdlPlatform platform;
  PlatformConfig config;
  config.title = "Velmor screens";
  config.window_size = glm::ivec2(glm::vec2(size) * scale);
  config.hidden = !screenshot.empty();
  config.vsync = screenshot.empty();
  config.resizable = false;
  std::string error;
  if (!platform.init(config, &error)) {
    std::fprintf(stderr, "screens: %s\n", error.c_str());
    return 1;
  }

  int status = 0;
  {
    std::string errors;
    if (Localization::load_tables(&errors) == 0)
      std::fprintf(stderr, "screens: no translation tables %s\n", errors.c_str());
    std::string applied = Localization::apply(locale);

    SceneTree tree;
    glm::ivec2 pixels = platform.window_size_pixels();
    // The board stands under the UI, as in the game's scene.
    screens::ScreenBoard board(*tree.root(), pixels);
    auto* ui_root = tree.root()->make_child<ui::UiRoot>();
    // One logical pixel per `scale` device pixels, whatever the platform would choose.
    ui_root->set_base_size(ui::Vec2(static_cast<float>(size.x), static_cast<float>(size.y)));
    ui_root->set_window_size(ui::Vec2(static_cast<float>(pixels.x), static_cast<float>(pixels.y)));

    screens::Fixture fixture;
    fixture.levels = packaged_levels();
    fixture.player = player;
    fixture.level_id = level_id;
    fixture.state = state;
    fixture.board = &board;
    fixture.device = &device;
    auto game_ui = std::make_unique<VelmorGameUI>();
    VelmorGameUI& ui = *game_ui;
    ui.set_device_queries(device);
    auto layout_size = [](glm::ivec2 s) {
      return ui::Vec2(static_cast<float>(s.x), static_cast<float>(s.y));
    };
    ui.set_layout_size_override(layout_size(from_sizes.empty() ? size : from_sizes.front()));
    ui.language = applied;
    ui.set_levels(fixture.levels);
    ui.menu_summary_provider = [&fixture] { return fixture.summary(); };
    ui_root->add_child(std::move(game_ui));
    board.follow(ui);
    mode->show(ui, fixture);
    // Each earlier size in turn, a few frames each, then the size of the picture.
    for (size_t k = 1; k <= from_sizes.size(); ++k) {
      for (int i = 0; i < 4; ++i) {
        ui_root->update_layout();
        tree.process_frame(0.05);
      }
      ui.set_layout_size_override(layout_size(k < from_sizes.size() ? from_sizes[k] : size));
    }

    // Let deferred fits and the screen fade settle before the picture.
    for (int i = 0; i < 12; ++i) {
      ui_root->update_layout();
      tree.process_frame(0.05);
    }
    ui_root->update_layout();
    board.settle_camera();
    if (scroll > 0)
      if (auto* area = top_scroll(*ui_root)) {
        area->set_scroll(ui::Vec2(0, scroll));
        ui_root->update_layout();
      }

    // Model thumbnails (the tip cards' pieces) are drawn once, before the canvas that shows them.
    Renderer3D pictures(*platform.gl_device());
    ui::Label3DRenderer view_labels;
    status = run_ui_window(
        platform, tree, *ui_root, screenshot, Color(0.05f, 0.1f, 0.11f, 1), "screens",
        [&](GlDevice& gl) {
          ui_root->update_layout();
          TipAsset::draw_pending(pictures, ui_root->content_scale());
          // Live 3D views inside a screen (the endless board) draw into targets of their own.
          ui::WorldView::render_visible(*ui_root, gl, pictures, view_labels,
                                        ui_root->content_scale());
          gl.bind_target(nullptr);
          EditorToolPreview::draw_live(pictures, ui_root->content_scale());
        },
        [&](GlDevice& device, glm::ivec2 target) { return board.draw(device, pictures, target); });
  }
  platform.shutdown();
  return status;
}
