#pragma once
#include <string>
#include <vector>

#include "engine/platform/haptics_device.h"

namespace velmor {

// A stand-in plug-in for tests: it reports what it is told to and records every call, in order,
// as "pulse", "impact" or "arrow".
class RecordingHaptics : public HapticsDevice {
 public:
  bool is_present = true;
  bool has_arrow = true;
  bool has_touch_status = true;
  int status = STATUS_OK;
  std::vector<std::string> calls;

  bool present() const override { return is_present; }
  bool offers_arrow() const override { return has_arrow; }
  bool offers_touch_status() const override { return has_touch_status; }
  void pulse(bool impact) override { calls.push_back(impact ? "impact" : "pulse"); }
  void arrow() override { calls.push_back("arrow"); }
  int touch_feedback_status() override { return status; }
};

}  // namespace velmor
