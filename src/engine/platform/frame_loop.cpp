#include "engine/platform/frame_loop.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_device.h"

namespace velmor {

FrameLoop::FrameLoop(Platform& platform, SceneTree& tree) : _platform(platform), _tree(tree) {}

bool FrameLoop::run_frame() {
  if (_tree.quit_requested()) return false;
  double now = _platform.now_seconds();
  double real_delta = _last_time < 0.0 ? 0.0 : std::max(0.0, now - _last_time);
  _last_time = now;
  double delta = std::min(real_delta, _max_delta);

  _events.clear();
  _platform.poll_events(_events);
  // The tree hears of the window's size before it lays anything out: on the first frame (the
  // UI would otherwise place its first dialogs on a made-up canvas until the window is drawn)
  // and whenever the size changed without the platform saying so.
  const glm::ivec2 size = _platform.window_size_pixels();
  const bool reported = std::any_of(_events.begin(), _events.end(), [&](const InputEvent& e) {
    return e.type == InputEventType::WINDOW_RESIZED && e.size == size;
  });
  if (size != _told_size && !reported) {
    InputEvent resized;
    resized.type = InputEventType::WINDOW_RESIZED;
    resized.size = size;
    _events.insert(_events.begin(), resized);
  }
  _told_size = size;
  for (auto& e : _events) {
    if (e.type == InputEventType::QUIT) {
      if (close_requested.connection_count() > 0) {
        close_requested.emit();
      } else {
        _tree.quit(0);
      }
    }
    _tree.push_input(e);
  }

  _tree.process_frame(delta, real_delta);

  if (GlDevice* device = _platform.gl_device()) {
    device->set_window_size(_platform.window_size_pixels());
    device->reset_draw_calls();
    device->bind_target(nullptr);
    draw.emit(*device, _platform.window_size_pixels());
    _platform.present();
  }
  _tree.frame_drawn();
  ++_frames;
  return !_tree.quit_requested();
}

int FrameLoop::run() {
  while (run_frame()) {
  }
  return _tree.exit_code();
}

}  // namespace velmor
