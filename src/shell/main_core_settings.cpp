// The player's preferences: language, device profile, Android orientation and the follow
// camera, read from settings.cfg at start-up and stored one key at a time.

#include "engine/core/log.h"
#include "engine/core/text_util.h"
#include "engine/platform/platform.h"
#include "main_core.h"
#include "persistence/settings_file.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

// Holds each preference in a controller field, passes it on to the UI, board, device or window,
// and stores it in the settings file. Loading sets defaults from the kind of build first, then
// lets a readable file replace them, with exceptions for the web build. Setters reduce the input
// to a known value before storing it. A failed write only logs a warning, so the new choice still
// holds for the current run.
constexpr glm::ivec2 MOBILE_WINDOW{430, 860};
constexpr glm::ivec2 DESKTOP_WINDOW{1280, 800};

void warn_unsaved(std::string_view template_text, const std::string& reason) {
  log::warning(text::fill(template_text, {reason}));
}

}  // namespace

std::filesystem::path MainCore::settings_path() const {
  return user_data_dir() / std::string(SETTINGS_PATH);
}

// Anything unknown, including an empty string, becomes "landscape", so a damaged settings value
// still gives a usable orientation.
std::string MainCore::_normalize_android_orientation(std::string_view value) {
  if (value == "portrait" || value == "auto") return std::string(value);
  return "landscape";
}

void MainCore::_load_user_settings() {
  const ShellRun& run = run_facts();
  // A build that is both mobile and web starts as "desktop"; only a mobile build outside the web
  // starts as "mobile".
  device_profile = run.mobile_build && !run.web_build ? "mobile" : "desktop";
  car_camera_enabled = !run.web_build;
  android_orientation = "landscape";

  SettingsFile::Loaded loaded = SettingsFile::read(settings_path());
  // A headless run starts from the fixed fallback locale, so its language does not depend on the
  // machine unless the file names one.
  std::string initial = run.headless ? std::string(Localization::FALLBACK) : run.system_locale;
  if (loaded.read) {
    language = Localization::apply(loaded.config.get_text("language", "locale", initial));
    // The web build skips both stored values and keeps the desktop profile with the follow camera
    // off, whatever the file says.
    if (!run.web_build) {
      std::string profile = loaded.config.get_text("display", "profile", "desktop");
      device_profile = profile == "mobile" ? "mobile" : "desktop";
      car_camera_enabled = loaded.config.get_bool("camera", "follow_vehicle", true);
    }
    android_orientation = _normalize_android_orientation(
        loaded.config.get_text("display", "android_orientation", "landscape"));
  } else {
    language = Localization::apply(initial);
  }
  if (run.web_build) car_camera_enabled = false;
}

void MainCore::_set_language(const std::string& locale) {
  // The value returned by apply, not the requested locale, is what the UI, the file and the page
  // receive.
  language = Localization::apply(locale);
  ui().set_language(language);
  std::string error = SettingsFile::store(settings_path(), {{"language", "locale", language}});
  if (!error.empty()) warn_unsaved("Não foi possível salvar o idioma: %s", error);
  if (run_facts().web_build) device().page_store("velmor.locale", language);
  // The screen is tested when the deferred call runs, so a player who has left the options by then
  // is not pulled back to them.
  call_deferred([this] {
    if (ui().screen() == "options") ui().show_options();
  });
}

void MainCore::_set_android_orientation(const std::string& value) {
  android_orientation = _normalize_android_orientation(value);
  ui().set_android_orientation(android_orientation);
  std::string error = SettingsFile::store(
      settings_path(), {{"display", "android_orientation", android_orientation}});
  if (!error.empty()) warn_unsaved("Não foi possível salvar a orientação: %s", error);
  // Runs even when the store failed, so the screen still turns for this session.
  _apply_android_orientation();
}

void MainCore::_apply_android_orientation() {
  if (!run_facts().android || run_facts().headless) return;
  if (android_orientation == "portrait") {
    device().set_screen_orientation("portrait");
  } else if (android_orientation == "auto") {
    device().set_screen_orientation("sensor");
  } else {
    device().set_screen_orientation("sensor_landscape");
  }
}

bool MainCore::_is_android_rotation_locked() const {
  if (!run_facts().android) return false;
  // Only 0 counts as locked; an unreadable setting, reported as -1, counts as unlocked.
  return device().rotation_setting() == 0;
}

void MainCore::_refresh_rotation_tip() { ui().refresh_android_rotation_tip(); }

void MainCore::_set_device_profile(const std::string& profile) {
  device_profile = profile == "mobile" ? "mobile" : "desktop";
  // Headless runs change the profile in memory but leave the settings file untouched.
  if (!run_facts().headless) {
    std::string error;
    if (run_facts().web_build) {
      error = SettingsFile::store(settings_path(), {{"display", "profile", device_profile}});
    } else {
      // The camera preference goes into the same store call as the profile; the web branch leaves
      // it out because loading ignores it there.
      error =
          SettingsFile::store(settings_path(), {{"display", "profile", device_profile},
                                                {"camera", "follow_vehicle", car_camera_enabled}});
    }
    if (!error.empty()) warn_unsaved("Could not save the display profile: %s", error);
  }
  ui().set_device_profile(device_profile);
  _apply_window_profile();
  if (ui().screen() == "options") {
    ui().show_options();
  } else {
    ui().show_menu();
  }
}

void MainCore::_apply_window_profile() {
  const ShellRun& run = run_facts();
  if (run.mobile_build || run.web_build || !platform()) return;
  // Windowed mode has to come first, since a fullscreen or maximized window would not simply take
  // the size set below.
  if (platform()->window_mode() != WindowMode::WINDOWED) {
    platform()->set_window_mode(WindowMode::WINDOWED);
  }
  platform()->set_window_size(device_profile == "mobile" ? MOBILE_WINDOW : DESKTOP_WINDOW);
}

void MainCore::_set_car_camera(bool enabled) {
  // The board may refuse the request, so the field and the UI take its answer and show the camera
  // state actually in force.
  car_camera_enabled = board().set_car_camera_preference(enabled);
  ui().set_car_camera_enabled(car_camera_enabled);
  if (run_facts().web_build) return;
  std::string error = SettingsFile::store(settings_path(), {{"camera", "follow_vehicle", enabled}});
  if (!error.empty()) warn_unsaved("Could not save camera preference: %s", error);
}

}  // namespace velmor
