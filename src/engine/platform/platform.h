#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/input_event.h"

namespace velmor {

class GlDevice;
class PageBridge;

struct PlatformConfig {
  std::string title = "Velmor Drift";
  glm::ivec2 window_size{1280, 800};
  bool resizable = true;
  bool vsync = true;
  // When true the window is not shown (offscreen rendering, captures).
  bool hidden = false;
};

enum class WindowMode { WINDOWED, MINIMIZED, MAXIMIZED, FULLSCREEN };

// Safe area of the window in pixels: x, y, width, height.
struct SafeArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// What the game needs of the host: a window with a GL context (or none), its events, its size and
// scale, a clock and the system's URL opener.
class Platform {
 public:
  virtual ~Platform() = default;

  // False with a reason when the window or context cannot be made.
  virtual bool init(const PlatformConfig& config, std::string* error) = 0;
  virtual void shutdown() = 0;

  // Appends the events that arrived since the last call.
  virtual void poll_events(std::vector<InputEvent>& out) = 0;
  // Shows the frame just drawn.
  virtual void present() = 0;

  // Null without a GL context (headless).
  virtual GlDevice* gl_device() = 0;
  bool has_gl() { return gl_device() != nullptr; }

  // Drawable size in pixels, window size in screen units, their ratio.
  virtual glm::ivec2 window_size_pixels() const = 0;
  virtual glm::ivec2 window_size() const = 0;
  virtual float display_scale() const = 0;
  virtual SafeArea safe_area() const = 0;
  // Height of an on-screen keyboard covering the window (0 on desktop).
  virtual int virtual_keyboard_height() const { return 0; }
  virtual void set_window_title(const std::string& /*title*/) {}
  // Resizes the window (screen units); a full-screen or maximised window keeps its size until
  // it is made windowed again.
  virtual void set_window_size(glm::ivec2 /*size*/) {}
  virtual WindowMode window_mode() const { return WindowMode::WINDOWED; }
  virtual void set_window_mode(WindowMode /*mode*/) {}
  void set_fullscreen(bool fullscreen) {
    set_window_mode(fullscreen ? WindowMode::FULLSCREEN : WindowMode::WINDOWED);
  }
  bool is_fullscreen() const { return window_mode() == WindowMode::FULLSCREEN; }
  // Starts or stops text-input events (on-screen keyboards open with it).
  virtual void set_text_input(bool /*enabled*/) {}

  // Seconds since an arbitrary start, monotonic.
  virtual double now_seconds() const = 0;
  // Opens an address in the system browser; false when that is unavailable or failed.
  virtual bool open_url(const std::string& url) = 0;
  // Shows an existing folder in the desktop's file manager; false where there is none.
  virtual bool open_folder(const std::string& /*absolute_path*/) { return false; }
  // "desktop", "headless", "web" or "android".
  virtual std::string name() const = 0;

  // The sound output of this host, not yet started; null when it has none.
  virtual std::unique_ptr<AudioDevice> make_audio_device() { return nullptr; }
  // The player's preferred language as "ll_CC" (or "ll"); empty when the host tells none.
  virtual std::string preferred_locale() const { return {}; }
  // The web page the game runs in; null outside a browser.
  virtual PageBridge* page() { return nullptr; }
};

}  // namespace velmor
