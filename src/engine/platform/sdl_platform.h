#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/touch_fingers.h"

struct SDL_Window;

namespace velmor {

class GlDevice;

// The desktop host: an SDL window with a GL 3.3 core context. Works under
// SDL_VIDEODRIVER=offscreen (no display) for tests and captures.
class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  bool init(const PlatformConfig& config, std::string* error) override;
  void shutdown() override;
  void poll_events(std::vector<InputEvent>& out) override;
  void present() override;
  GlDevice* gl_device() override { return _device.get(); }
  glm::ivec2 window_size_pixels() const override;
  glm::ivec2 window_size() const override;
  float display_scale() const override;
  SafeArea safe_area() const override;
  void set_window_title(const std::string& title) override;
  void set_window_size(glm::ivec2 size) override;
  WindowMode window_mode() const override;
  void set_window_mode(WindowMode mode) override;
  void set_text_input(bool enabled) override;
  double now_seconds() const override;
  bool open_url(const std::string& url) override;
  bool open_folder(const std::string& absolute_path) override;
  std::string name() const override { return "desktop"; }
  std::unique_ptr<AudioDevice> make_audio_device() override;
  std::string preferred_locale() const override;

  SDL_Window* window() const { return _window; }

 private:
  // Small, stable touch indices (0 for the first finger down) in place of SDL's finger ids.
  int touch_index_for(int64_t finger);
  void release_touch_index(int64_t finger);

  TouchFingers _fingers;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  std::unique_ptr<GlDevice> _device;
  bool _sdl_started = false;
};

// Sets SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy unless already set, so tests and
// captures run without a display.
void prefer_offscreen_drivers();

// Reads a window size written "WIDTHxHEIGHT" (each side 64 to 8192 pixels); false leaves `out`.
bool parse_window_size(const char* text, glm::ivec2& out);

}  // namespace velmor
