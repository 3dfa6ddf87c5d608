#pragma once

namespace velmor {

// The device's vibration service: on Android the native haptics plug-in, elsewhere nothing.
// The calls mirror the plug-in's; the optional ones are asked for only when offered.
class HapticsDevice {
 public:
  // Touch-feedback status codes the plug-in reports.
  static constexpr int STATUS_OK = 0;
  static constexpr int STATUS_SYSTEM_OFF = 1;
  static constexpr int STATUS_NO_MOTOR = 2;
  static constexpr int STATUS_NO_PERMISSION = 3;

  virtual ~HapticsDevice() = default;

  // The plug-in is there (an Android build that carries it).
  virtual bool present() const = 0;
  virtual bool offers_arrow() const = 0;
  virtual bool offers_touch_status() const = 0;

  // One pulse: strong for an impact, light for a launch.
  virtual void pulse(bool impact) = 0;
  // The light tick of a queued move.
  virtual void arrow() = 0;
  virtual int touch_feedback_status() = 0;
};

// Desktop, headless and web builds: no plug-in; every call does nothing.
class NoHaptics : public HapticsDevice {
 public:
  bool present() const override { return false; }
  bool offers_arrow() const override { return false; }
  bool offers_touch_status() const override { return false; }
  void pulse(bool) override {}
  void arrow() override {}
  int touch_feedback_status() override { return STATUS_OK; }
};

// The haptics service of the build the game runs on.
HapticsDevice& platform_haptics();

}  // namespace velmor
