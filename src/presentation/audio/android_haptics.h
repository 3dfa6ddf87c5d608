#pragma once
#include <string>

namespace velmor {

class HapticsDevice;

// Short vibration pulses on Android: a light tick when a move enters the queue, a pulse when an
// order is launched and a stronger one on an impact, through the haptics plug-in and the
// player's preference ("controls"/"android_haptics" of settings.cfg, default on). Without the
// plug-in every call does nothing. Class-level only; main thread only.
class AndroidHaptics {
 public:
  // Status of a missing plug-in (or of one with no status call).
  static constexpr int UNAVAILABLE = 8;

  AndroidHaptics() = delete;

  static bool available();
  // The preference, read from the settings file once per run.
  static bool is_enabled();
  // Remembers the value and stores it in the settings file, keeping the file's other keys; a
  // failed save leaves a warning in the developer log and the value holds for this run.
  static void set_enabled(bool enabled);
  static int touch_status();
  static void pulse(bool impact);
  static void arrow();
  // The translation key of the options screen's status line for a touch status.
  static std::string diagnostic_key(int status);

  // The plug-in to drive (the platform's by default); tests hand in a recording fake.
  static void use_device(HapticsDevice* device);
  // Forgets the remembered preference, as at the start of a run.
  static void reset_preference();

 private:
  static HapticsDevice& device();
};

}  // namespace velmor
