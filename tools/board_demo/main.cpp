// board_demo: the board view's showcase board under its three looks (village by day, the city at
// night, snow in mist).
//   board_demo --screenshot out.png [--stage NAME] [--size WxH]
// writes the three looks stacked top to bottom (or the one named) and exits, printing where the
// probe points landed;
//   board_demo --level ID [--screenshot out.png] [--size WxH]
// shows a packaged map (campaign or developer template) built as the game builds it; without
// --screenshot it opens a window that cycles the looks every few seconds until closed;
//   board_demo --level ID --drive ARROWS [--frames N] [--wait TICKS] --screenshot-dir DIR
// drives a real attempt on that map (arrows U, D, L, R launched as one order after TICKS of
// planning) and writes every frame;
//   board_demo --design-preview [--stage NAME] --screenshot out.png [--size WxH]
// draws the board view's design-time sample board under the stage's camera and lights.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "drive.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"
#include "engine/render/renderer3d.h"
#include "engine/ui/label_3d_renderer.h"
#include "showcase.h"

using namespace velmor;

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: board_demo [--screenshot out.png] [--stage NAME | --level ID | --design-preview] "
      "[--size WxH]\n"
      "       board_demo --level ID --drive ARROWS [--frames N] [--wait TICKS] --screenshot-dir DIR"
      " [--size WxH]\n");
  return 2;
}

void settle(board_demo::Showcase& show) {
  for (int i = 0; i < 3; ++i) {
    show.tree->process_frame(1.0 / 60.0);
    show.tree->frame_drawn();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot, stage_name, level_id, screenshot_dir, arrows;
  int frames = 90, wait_ticks = 0;
  bool drive = false, design = false;
  glm::ivec2 size(1280, 800);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (a == "--stage" && i + 1 < argc) {
      stage_name = argv[++i];
    } else if (a == "--drive" && i + 1 < argc) {
      arrows = argv[++i];
      drive = true;
    } else if (a == "--frames" && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
      if (frames <= 0) return usage();
    } else if (a == "--wait" && i + 1 < argc) {
      wait_ticks = std::atoi(argv[++i]);
      if (wait_ticks < 0) return usage();
    } else if (a == "--screenshot-dir" && i + 1 < argc) {
      screenshot_dir = argv[++i];
    } else if (a == "--design-preview") {
      design = true;
    } else if (a == "--level" && i + 1 < argc) {
      level_id = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      if (!parse_window_size(argv[++i], size)) return usage();
    } else {
      return usage();
    }
  }
  std::vector<board_demo::Stage> chosen;
  Json level;
  if (!level_id.empty()) {
    for (const Json& l : board_demo::packaged_levels()) {
      if (json::get_text(l, "id") == level_id) level = l;
    }
    if (level.is_null()) {
      std::fprintf(stderr, "board_demo: no packaged map named %s\n", level_id.c_str());
      return 2;
    }
    chosen.push_back({level_id, level});
  }
  if (drive && (level.is_null() || screenshot_dir.empty())) return usage();
  for (const auto& s : board_demo::stages()) {
    if (level_id.empty() && (stage_name.empty() || s.name == stage_name)) chosen.push_back(s);
  }
  if (chosen.empty()) {
    std::fprintf(stderr, "board_demo: no stage named %s\n", stage_name.c_str());
    return 2;
  }

  const bool offscreen = !screenshot.empty() || drive;
  if (offscreen) prefer_offscreen_drivers();
  SdlPlatform platform;
  PlatformConfig config;
  config.title = "board_demo";
  config.window_size = size;
  config.hidden = offscreen;
  config.vsync = !offscreen;
  std::string error;
  if (!platform.init(config, &error)) {
    std::fprintf(stderr, "board_demo: %s\n", error.c_str());
    return 1;
  }
  GlDevice& device = *platform.gl_device();
  Renderer3D renderer(device);
  // Marker badges and pickup marks are drawn over the 3D picture, as in the game.
  ui::Label3DRenderer labels;
  if (drive) {
    return board_demo::run_drive({level, arrows, frames, wait_ticks, screenshot_dir, size}, device,
                                 renderer);
  }

  if (!screenshot.empty()) {
    GlRenderTarget target(size.x, size.y);
    if (!target.complete()) {
      std::fprintf(stderr, "board_demo: no offscreen target\n");
      return 1;
    }
    Image sheet(size.x, size.y * int(chosen.size()));
    for (size_t k = 0; k < chosen.size(); ++k) {
      board_demo::Showcase show = design ? board_demo::build_design_preview(chosen[k], size)
                                  : level.is_null() ? board_demo::build_showcase(chosen[k], size)
                                                    : board_demo::build_level_board(level, size);
      settle(show);
      device.bind_target(&target);
      renderer.render(show.tree->root(), show.board->state().camera.get());
      if (Camera3D* cam = show.board->state().camera.get()) {
        labels.render(device, show.tree->root(), *cam, size);
      }
      sheet.blit(renderer.capture(), 0, size.y * int(k));
      device.bind_target(nullptr);
      Camera3D* cam = show.board->state().camera.get();
      std::printf("stage %s %d\n", chosen[k].name.c_str(), size.y * int(k));
      for (const auto& [name, at] : show.probes) {
        glm::vec2 p = cam->unproject_position(at, glm::vec2(size));
        std::printf("probe %s %d %d\n", name.c_str(), int(p.x), int(p.y) + size.y * int(k));
      }
      const RenderStats& st = renderer.stats();
      std::printf("draw_calls %d batches %d instances %d msaa %d\n", st.draw_calls, st.batches,
                  st.instances, renderer.msaa_samples_used());
    }
    for (const auto& e : renderer.shader_errors()) std::fprintf(stderr, "%s\n", e.c_str());
    if (!sheet.save_png(screenshot, &error)) {
      std::fprintf(stderr, "board_demo: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }

  bool running = true;
  std::vector<InputEvent> events;
  size_t current = 0;
  auto build = [&](size_t k) {
    return design            ? board_demo::build_design_preview(chosen[k], size)
           : level.is_null() ? board_demo::build_showcase(chosen[k], size)
                             : board_demo::build_level_board(level, size);
  };
  board_demo::Showcase show = build(current);
  double shown_at = platform.now_seconds(), last = shown_at;
  while (running) {
    events.clear();
    platform.poll_events(events);
    for (const auto& e : events) {
      if (e.type == InputEventType::QUIT) running = false;
    }
    double now = platform.now_seconds();
    if (now - shown_at > 6.0 && chosen.size() > 1) {
      current = (current + 1) % chosen.size();
      show = build(current);
      shown_at = now;
    }
    show.tree->process_frame(now - last);
    last = now;
    glm::ivec2 px = platform.window_size_pixels();
    device.set_window_size(px);
    device.bind_target(nullptr);
    renderer.set_time(float(now));
    renderer.render(show.tree->root(), show.board->state().camera.get());
    if (Camera3D* cam = show.board->state().camera.get())
      labels.render(device, show.tree->root(), *cam, px);
    platform.present();
    show.tree->frame_drawn();
  }
  return 0;
}
