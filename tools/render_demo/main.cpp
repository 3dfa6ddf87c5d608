// render_demo: draws a small city block with the 3D renderer.
//   render_demo --screenshot out.png [--size 1280x800] [--model file.glb]
// writes one frame and exits, printing where the probe points landed on the picture;
// without --screenshot it opens a window until closed.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "demo_model.h"
#include "demo_scene.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"
#include "engine/render/renderer3d.h"

using namespace velmor;

namespace {

// Returns 2 so that main can end with it directly; a wrong command line is thus told apart from a
// failure while running, which gives 1.
int usage() {
  std::fprintf(stderr,
               "usage: render_demo [--screenshot out.png] [--size WxH] [--model file.glb]\n");
  return 2;
}

// Draws the world, then the thumbnail view inset in the top-right corner with a white frame.
void draw_frame(Renderer3D& renderer, GlDevice& device, render_demo::DemoScene& scene,
                glm::ivec2 size, glm::ivec4& inset) {
  // Rendered first, so that its texture already holds this frame's picture when it is drawn over
  // the world below.
  renderer.render_view(*scene.thumbnail);
  renderer.render(scene.world.get(), scene.camera);
  glm::ivec2 t = scene.thumbnail->size();
  int margin = 16, frame = 3;
  // Holds x, y, width and height in pixels: a 240 by 240 thumbnail on a 1280 wide picture gives
  // 1024, 16, 240, 240. The white rectangle goes down first and 3 pixels larger on each side, so
  // only its border stays visible.
  inset = {size.x - margin - t.x, margin, t.x, t.y};
  GlTexture* white = device.white_texture();
  renderer.draw_texture_rect(white, inset.x - frame, inset.y - frame, t.x + 2 * frame,
                             t.y + 2 * frame);
  renderer.draw_texture_rect(renderer.view_texture(*scene.thumbnail), inset.x, inset.y, t.x, t.y,
                             true);
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot, model;
  glm::ivec2 size(1280, 800);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last without its value fails this test and those below, and ends in usage().
    if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (a == "--model" && i + 1 < argc) {
      model = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      if (!parse_window_size(argv[++i], size)) return usage();
    } else {
      return usage();
    }
  }

  // Has to run before platform.init, which is where the video driver gets chosen.
  if (!screenshot.empty()) prefer_offscreen_drivers();
  SdlPlatform platform;
  PlatformConfig config;
  config.title = "render_demo";
  config.window_size = size;
  config.hidden = !screenshot.empty();
  config.vsync = screenshot.empty();
  std::string error;
  if (!platform.init(config, &error)) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  GlDevice& device = *platform.gl_device();
  // Declared after the platform, as the scene is, so both are destroyed before it and can release
  // their graphics resources while it still exists.
  Renderer3D renderer(device);
  // Without --model the demo makes the fixture model and loads it back.
  std::filesystem::path temp_folder;
  if (model.empty()) {
    // mkdtemp writes the real name over the X characters, so this must be a writable array and not
    // a pointer to a literal. If it fails, model stays empty and the scene is built without one.
    char pattern[] = "/tmp/render_demo_XXXXXX";
    if (char* made = mkdtemp(pattern)) {
      temp_folder = made;
      std::string why;
      std::filesystem::path made_model = render_demo::make_fixture_model(temp_folder, &why);
      if (made_model.empty()) std::printf("model skipped: %s\n", why.c_str());
      model = made_model.string();
    }
  }
  render_demo::DemoScene scene = render_demo::build_demo_scene(model);
  // The fixture is read while the scene is built, so the folder can go only after that; an error
  // in removing it is ignored.
  if (!temp_folder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temp_folder, ec);
  }
  if (!scene.model_note.empty()) std::printf("%s\n", scene.model_note.c_str());

  if (!screenshot.empty()) {
    GlRenderTarget target(size.x, size.y);
    if (!target.complete()) {
      std::fprintf(stderr, "render_demo: no offscreen target\n");
      return 1;
    }
    device.bind_target(&target);
    glm::ivec4 inset;
    draw_frame(renderer, device, scene, size, inset);
    // The pixels must be read while the offscreen target is still bound.
    Image shot = renderer.capture();
    device.bind_target(nullptr);
    if (!shot.save_png(screenshot, &error)) {
      std::fprintf(stderr, "render_demo: %s\n", error.c_str());
      return 1;
    }
    glm::vec2 vp(size);
    // Uses the same camera and size as the frame just drawn, so the printed positions, cut to
    // whole pixels, match the saved picture.
    glm::vec2 sp = scene.camera->unproject_position(scene.shadow_probe, vp);
    glm::vec2 lp = scene.camera->unproject_position(scene.lit_probe, vp);
    const RenderStats& st = renderer.stats();
    std::printf("shadow_probe %d %d\nlit_probe %d %d\ninset %d %d %d %d\n", int(sp.x), int(sp.y),
                int(lp.x), int(lp.y), inset.x, inset.y, inset.z, inset.w);
    std::printf("draw_calls %d batches %d instances %d renderer %s\n", st.draw_calls, st.batches,
                st.instances, device.renderer_name().c_str());
    // Shader errors are reported but do not change the exit status, which stays 0 once the picture
    // is written.
    for (const auto& e : renderer.shader_errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 0;
  }

  bool running = true;
  std::vector<InputEvent> events;
  double start = platform.now_seconds();
  while (running) {
    events.clear();
    platform.poll_events(events);
    for (const auto& e : events) {
      if (e.type == InputEventType::QUIT) running = false;
    }
    // Read again each frame, so after a resize the picture fills the window and the inset moves
    // with its right edge.
    glm::ivec2 px = platform.window_size_pixels();
    device.set_window_size(px);
    device.bind_target(nullptr);
    // Time counts from the start of the loop, which keeps the number small enough for a float to
    // hold fine steps. The screenshot path does not set it, so a capture does not depend on the
    // clock.
    renderer.set_time(static_cast<float>(platform.now_seconds() - start));
    glm::ivec4 inset;
    draw_frame(renderer, device, scene, px, inset);
    platform.present();
  }
  return 0;
}
