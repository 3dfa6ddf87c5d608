#pragma once
#include "engine/platform/device_queries.h"

namespace velmor {

// Device answers set by hand: tests (and the screen tool) reach the Android, web-page and
// headless branches through it.
class FakeDeviceQueries : public DeviceQueries {
 public:
  bool web = false;
  bool android = false;
  bool mobile_os = false;
  bool no_display = false;
  bool drawing = true;
  glm::ivec2 screen{0};
  float density = 1.0f;
  SafeArea area{};
  bool touch_viewport = false;
  glm::dvec2 viewport{0.0};
  double inner_width = 0.0;
  std::optional<int> accelerometer_rotation;

  // An Android phone: the screen in device pixels and its density.
  static FakeDeviceQueries android_phone(glm::ivec2 screen_pixels, float screen_density) {
    FakeDeviceQueries d;
    d.android = d.mobile_os = true;
    d.screen = screen_pixels;
    d.density = screen_density;
    return d;
  }
  // A web page; `touch` when it declares a touch viewport of that size.
  static FakeDeviceQueries web_page(glm::dvec2 page_size, bool touch) {
    FakeDeviceQueries d;
    d.web = true;
    d.touch_viewport = touch;
    d.viewport = page_size;
    d.inner_width = page_size.x;
    return d;
  }

  bool is_web() const override { return web; }
  bool is_android() const override { return android; }
  bool is_mobile_os() const override { return mobile_os; }
  bool headless() const override { return no_display; }
  bool frame_loop_running() const override { return drawing && !no_display; }
  glm::ivec2 screen_size() const override { return screen; }
  float screen_density() const override { return density; }
  SafeArea safe_area() const override { return area; }
  bool web_touch_viewport() const override { return web && touch_viewport; }
  glm::dvec2 web_viewport_size() const override { return web ? viewport : glm::dvec2(0.0); }
  double web_inner_width() const override { return web ? inner_width : 0.0; }
  std::optional<int> android_accelerometer_rotation() const override {
    return android ? accelerometer_rotation : std::nullopt;
  }
};

}  // namespace velmor
