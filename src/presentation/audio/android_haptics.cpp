/*
 * Lets a vibration through only when a device is present and the player's preference allows it;
 * the touch status asks the device alone. The device is looked up on each call, so one handed in
 * takes over at once. The preference is cached for the whole process by the first read or write,
 * and the file is not read again until the cache is reset.
 */
#include "presentation/audio/android_haptics.h"

#include "engine/core/config_file.h"
#include "engine/core/log.h"
#include "engine/platform/haptics_device.h"
#include "persistence/settings_file.h"

namespace velmor {

namespace {

constexpr const char* SECTION = "controls";
constexpr const char* KEY = "android_haptics";

HapticsDevice* g_device = nullptr;
bool g_preference_read = false;
bool g_preference = true;

std::filesystem::path settings_path() { return SettingsFile::default_path(); }

}  // namespace

HapticsDevice& AndroidHaptics::device() { return g_device ? *g_device : platform_haptics(); }

void AndroidHaptics::use_device(HapticsDevice* device) { g_device = device; }

void AndroidHaptics::reset_preference() {
  g_preference_read = false;
  g_preference = true;
}

bool AndroidHaptics::available() { return device().present(); }

bool AndroidHaptics::is_enabled() {
  if (!g_preference_read) {
    // Marked before the load, so a missing or unreadable file is not tried again at each pulse.
    g_preference_read = true;
    ConfigFile settings;
    if (settings.load(settings_path()) == ConfigFile::Error::Ok &&
        settings.has_section_key(SECTION, KEY)) {
      // Only the boolean true keeps vibration on; false, a number or a text turn it off.
      Json stored = settings.get_value(SECTION, KEY);
      g_preference = stored.is_boolean() && stored.get<bool>();
    } else {
      g_preference = true;
    }
  }
  return g_preference;
}

void AndroidHaptics::set_enabled(bool enabled) {
  g_preference = enabled;
  // Counts as a read too; otherwise the next is_enabled() could replace this choice with the
  // file's older value.
  g_preference_read = true;
  // The settings file's one writer keeps the other keys, and sets an unusable file aside first.
  if (!SettingsFile::store(settings_path(), {{SECTION, KEY, enabled}}).empty()) {
    log::warning("Não foi possível salvar a preferência de vibração.");
  }
}

int AndroidHaptics::touch_status() {
  HapticsDevice& d = device();
  if (!d.present() || !d.offers_touch_status()) return UNAVAILABLE;
  return d.touch_feedback_status();
}

void AndroidHaptics::pulse(bool impact) {
  if (available() && is_enabled()) device().pulse(impact);
}

void AndroidHaptics::arrow() {
  // A device without the arrow tick stays still; no ordinary pulse takes its place.
  if (available() && is_enabled() && device().offers_arrow()) device().arrow();
}

std::string AndroidHaptics::diagnostic_key(int status) {
  switch (status) {
    case HapticsDevice::STATUS_SYSTEM_OFF:
      return "OPTIONS_HAPTICS_SYSTEM_OFF";
    case HapticsDevice::STATUS_NO_MOTOR:
      return "OPTIONS_HAPTICS_NO_MOTOR";
    case HapticsDevice::STATUS_NO_PERMISSION:
      return "OPTIONS_HAPTICS_PERMISSION";
    // Any status without a case of its own ends here.
    default:
      return "OPTIONS_HAPTICS_UNAVAILABLE";
  }
}

}  // namespace velmor
