/*
 * Answers questions about the device in two ways: fixed desktop values that need no platform, and
 * web page values read through the platform's page bridge. The page is looked up on each call, and
 * without one the answers are false or zero.
 */
#include "engine/platform/device_queries.h"

#include "engine/platform/page_bridge.h"

namespace velmor {

namespace {

// Holds no state, so one shared instance can serve all callers. The web and Android questions it
// leaves out fall back to the base class.
class DesktopDefaults : public DeviceQueries {
 public:
  bool is_web() const override { return false; }
  bool is_android() const override { return false; }
  bool is_mobile_os() const override { return false; }
  bool headless() const override { return false; }
  bool frame_loop_running() const override { return true; }
  glm::ivec2 screen_size() const override { return glm::ivec2(0); }
  float screen_density() const override { return 1.0f; }
  SafeArea safe_area() const override { return {}; }
};

}  // namespace

namespace {
constexpr std::string_view TOUCH_VIEWPORT = "velmorTouchViewport";
}  // namespace

bool PlatformDeviceQueries::web_touch_viewport() const {
  PageBridge* page = _platform.page();
  return page && page->has_global(TOUCH_VIEWPORT);
}

glm::dvec2 PlatformDeviceQueries::web_viewport_size() const {
  PageBridge* page = _platform.page();
  if (!page) return glm::dvec2(0.0);
  // "velmorTouchViewport?.width || innerWidth", and the height likewise.
  auto side = [&](std::string_view field, double inner) {
    // A given 0 counts as missing, and each side falls back by itself: a width of 0 with an inner
    // width of 800 gives 800, while the height may still come from the viewport.
    std::optional<double> given = page->global_number(TOUCH_VIEWPORT, field);
    return given && *given != 0.0 ? *given : inner;
  };
  return glm::dvec2(side("width", page->inner_width()), side("height", page->inner_height()));
}

double PlatformDeviceQueries::web_inner_width() const {
  PageBridge* page = _platform.page();
  return page ? page->inner_width() : 0.0;
}

DeviceQueries& desktop_device_queries() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static DesktopDefaults defaults;
  return defaults;
}

bool android_rotation_locked(const DeviceQueries& device) {
  if (!device.is_android()) return false;
  std::optional<int> setting = device.android_accelerometer_rotation();
  // An unreadable setting is not the same as 0 and leaves the rotation unlocked.
  return setting && *setting == 0;
}

}  // namespace velmor
