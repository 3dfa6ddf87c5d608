#include "engine/platform/device_queries.h"

namespace velmor {

namespace {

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

DeviceQueries& desktop_device_queries() {
  static DesktopDefaults defaults;
  return defaults;
}

bool android_rotation_locked(const DeviceQueries& device) {
  if (!device.is_android()) return false;
  std::optional<int> setting = device.android_accelerometer_rotation();
  return setting && *setting == 0;
}

}  // namespace velmor
