#pragma once
#include <glm/vec2.hpp>
#include <optional>

#include "engine/platform/platform.h"

namespace velmor {

// What the screens ask of the device beyond the window itself: which kind of build runs, the
// phone's screen and safe area, the web page's viewport and the Android auto-rotation setting.
// Desktop and headless builds answer from their platform layer; the Android and web answers
// come from their bridges once those exist, and tests hand in FakeDeviceQueries.
class DeviceQueries {
 public:
  virtual ~DeviceQueries() = default;

  virtual bool is_web() const = 0;
  virtual bool is_android() const = 0;
  // A phone or tablet operating system.
  virtual bool is_mobile_os() const = 0;
  // No display at all: nothing is ever drawn.
  virtual bool headless() const = 0;
  // The renderer is drawing frames.
  virtual bool frame_loop_running() const = 0;

  // The physical screen in device pixels and its density (1.0 at 160 dots per inch); zero
  // when unknown.
  virtual glm::ivec2 screen_size() const = 0;
  virtual float screen_density() const = 0;
  // The display's safe area in device pixels; zero sized when unknown.
  virtual SafeArea safe_area() const = 0;

  // Web page only: whether the page declares a touch viewport (window.velmorTouchViewport),
  // its size ("velmorTouchViewport?.width || innerWidth", and the height likewise; zero when
  // the page cannot say) and the window's inner width.
  virtual bool web_touch_viewport() const { return false; }
  virtual glm::dvec2 web_viewport_size() const { return glm::dvec2(0.0); }
  virtual double web_inner_width() const { return 0.0; }

  // The Android system setting "accelerometer_rotation"; nothing off Android or when it cannot
  // be read.
  virtual std::optional<int> android_accelerometer_rotation() const { return std::nullopt; }
};

// The answers of the build the game runs on, taken from its platform layer: the window's pixel
// size, scale and safe area, and the page's viewport in a web page; no Android settings.
class PlatformDeviceQueries : public DeviceQueries {
 public:
  explicit PlatformDeviceQueries(Platform& platform) : _platform(platform) {}

  bool is_web() const override { return _platform.name() == "web"; }
  bool is_android() const override { return _platform.name() == "android"; }
  bool is_mobile_os() const override { return is_android(); }
  bool headless() const override { return _platform.name() == "headless"; }
  bool frame_loop_running() const override { return !headless() && _platform.has_gl(); }
  glm::ivec2 screen_size() const override { return _platform.window_size_pixels(); }
  float screen_density() const override { return _platform.display_scale(); }
  SafeArea safe_area() const override { return _platform.safe_area(); }
  // The page's answers, in a web page.
  bool web_touch_viewport() const override;
  glm::dvec2 web_viewport_size() const override;
  double web_inner_width() const override;

 private:
  Platform& _platform;
};

// Plain desktop answers without a platform: what the UI assumes until the shell hands it the
// real ones (and what tools that draw screens without a game use).
DeviceQueries& desktop_device_queries();

// True only on Android when the system's auto-rotation is switched off (the setting reads 0);
// false elsewhere and whenever the setting cannot be read.
bool android_rotation_locked(const DeviceQueries& device);

}  // namespace velmor
