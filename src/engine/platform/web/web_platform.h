#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/touch_fingers.h"

namespace velmor {

class WebPageBridge;

// The browser host: the page's canvas with a WebGL 2 context, its input (keyboard, mouse,
// touch, wheel), focus and visibility, through emscripten's html5 API. The canvas fills the
// page; its drawing buffer follows its CSS size times the device pixel ratio. A finger's press,
// drag and release also arrive as left-button mouse events marked made_from_touch (the first
// finger only), as the desktop's SDL does, since the screens read clicks from the mouse.
class WebPlatform : public Platform {
 public:
  // The page element the game draws into.
  static constexpr const char* CANVAS = "#canvas";

  WebPlatform();
  ~WebPlatform() override;

  bool init(const PlatformConfig& config, std::string* error) override;
  void shutdown() override;
  void poll_events(std::vector<InputEvent>& out) override;
  // The browser shows the frame when the callback returns; the GL state is left as it found it.
  void present() override;
  GlDevice* gl_device() override { return _device.get(); }
  glm::ivec2 window_size_pixels() const override { return _pixels; }
  glm::ivec2 window_size() const override { return _css; }
  float display_scale() const override { return _ratio; }
  SafeArea safe_area() const override { return {0, 0, _pixels.x, _pixels.y}; }
  void set_window_title(const std::string& title) override;
  double now_seconds() const override;
  bool open_url(const std::string& url) override;
  std::string name() const override { return "web"; }
  std::unique_ptr<AudioDevice> make_audio_device() override;
  std::string preferred_locale() const override;
  PageBridge* page() override;

  // For the page's event callbacks.
  void queue(const InputEvent& event) { _pending.push_back(event); }
  void touch_changed(int64_t finger, glm::vec2 position,
                     int phase);  // 0 down, 1 move, 2 up, 3 cancel
  void mouse_button(glm::vec2 position, int dom_button, bool down, uint32_t mask,
                    const KeyModifiers& mods, double time_ms);
  void focus_lost();
  glm::vec2 to_pixels(double css_x, double css_y) const;

 private:
  // Matches the drawing buffer to the canvas's CSS size; true when it changed.
  bool follow_canvas_size();
  int touch_index_for(int64_t finger);
  void release_touch_index(int64_t finger);

  std::unique_ptr<WebPageBridge> _page;
  std::unique_ptr<GlDevice> _device;
  int _context = 0;
  glm::ivec2 _css{0};
  glm::ivec2 _pixels{0};
  float _ratio = 1.0f;
  std::vector<InputEvent> _pending;
  TouchFingers _fingers;
  // The finger whose moves also drive the mouse (the first one down), if any.
  std::optional<int64_t> _mouse_finger;
  glm::vec2 _last_mouse{0.0f};
  // The last left press, for double clicks.
  double _last_press_ms = -1.0e9;
  glm::vec2 _last_press_at{0.0f};
};

}  // namespace velmor
