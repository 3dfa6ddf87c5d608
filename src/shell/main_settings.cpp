// The player's preferences: language, device profile, Android orientation and the follow
// camera, read from settings.cfg at start-up and stored one key at a time.

#include "main_settings.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text_util.h"
#include "engine/platform/platform.h"
#include "main_services.h"
#include "persistence/settings_file.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

// A portrait shape, twice as tall as wide, which a desktop build's window takes when the mobile
// profile is chosen.
constexpr glm::ivec2 MOBILE_WINDOW{430, 860};
constexpr glm::ivec2 DESKTOP_WINDOW{1280, 800};

void warn_unsaved(std::string_view template_text, const std::string& reason) {
  // The callers carry on after this, so a failed store leaves the new value in force for the run.
  log::warning(text::fill(template_text, {reason}));
}

}  // namespace

MainSettings::MainSettings(MainServices& services) : _services(services) {}

std::filesystem::path MainSettings::settings_path() const {
  return files::user_data_dir() / std::string(SETTINGS_PATH);
}

std::string MainSettings::_normalize_android_orientation(std::string_view value) {
  // The match is exact: an empty, misspelt or capitalised value such as "Portrait" ends as
  // landscape, so file text and requests can be passed in as they come.
  if (value == "portrait" || value == "auto") return std::string(value);
  return "landscape";
}

void MainSettings::_load_user_settings() {
  // The build's defaults are set first, so that they stand when the file could not be read; a file
  // that was read replaces them below.
  const ShellRun& run = _services.run();
  _device_profile = run.mobile_build && !run.web_build ? "mobile" : "desktop";
  _car_camera_enabled = !run.web_build;
  _android_orientation = "landscape";

  SettingsFile::Loaded loaded = SettingsFile::read(settings_path());
  // A headless run starts from the fixed fallback instead of the system's language, so the machine
  // it runs on does not change its texts. A locale in the file still wins over either.
  std::string initial = run.headless ? std::string(Localization::FALLBACK) : run.system_locale;
  if (loaded.read) {
    _language = Localization::apply(loaded.config.get_text("language", "locale", initial));
    if (!run.web_build) {
      std::string profile = loaded.config.get_text("display", "profile", "desktop");
      _device_profile = profile == "mobile" ? "mobile" : "desktop";
      _car_camera_enabled = loaded.config.get_bool("camera", "follow_vehicle", true);
    }
    _android_orientation = _normalize_android_orientation(
        loaded.config.get_text("display", "android_orientation", "landscape"));
  } else {
    _language = Localization::apply(initial);
  }
  if (run.web_build) _car_camera_enabled = false;
}

void MainSettings::_set_language(const std::string& locale) {
  // What apply() returns, not the requested locale, goes to the screens, the file and the web
  // page, so all of them hold the same language.
  _language = Localization::apply(locale);
  _services.ui().set_language(_language);
  std::string error = SettingsFile::store(settings_path(), {{"language", "locale", _language}});
  if (!error.empty()) warn_unsaved("Não foi possível salvar o idioma: %s", error);
  if (_services.run().web_build) _services.device().page_store("velmor.locale", _language);
  // The redraw waits for the end of the frame and looks at the screen only then, so a player who
  // has left the options by that time is not brought back to them.
  _services.defer([this] {
    if (_services.ui().screen() == "options") _services.ui().show_options();
  });
}

void MainSettings::_set_android_orientation(const std::string& value) {
  _android_orientation = _normalize_android_orientation(value);
  _services.ui().set_android_orientation(_android_orientation);
  std::string error = SettingsFile::store(
      settings_path(), {{"display", "android_orientation", _android_orientation}});
  if (!error.empty()) warn_unsaved("Não foi possível salvar a orientação: %s", error);
  _apply_android_orientation();
  _refresh_rotation_tip();
}

void MainSettings::_apply_android_orientation() {
  // The device's names differ from the stored ones: auto becomes sensor and landscape becomes
  // sensor_landscape.
  if (!_services.run().android || _services.run().headless) return;
  if (_android_orientation == "portrait") {
    _services.device().set_screen_orientation("portrait");
  } else if (_android_orientation == "auto") {
    _services.device().set_screen_orientation("sensor");
  } else {
    _services.device().set_screen_orientation("sensor_landscape");
  }
}

bool MainSettings::_is_android_rotation_locked() const {
  if (!_services.run().android) return false;
  // Only a setting of exactly 0 counts as locked; another value the device may answer does not.
  return _services.device().rotation_setting() == 0;
}

void MainSettings::_refresh_rotation_tip() { _services.ui().refresh_android_rotation_tip(); }

void MainSettings::_set_device_profile(const std::string& profile) {
  _device_profile = profile == "mobile" ? "mobile" : "desktop";
  if (!_services.run().headless) {
    std::string error;
    // The web build forces the camera off when loading, so its camera value is left out of the
    // store.
    if (_services.run().web_build) {
      error = SettingsFile::store(settings_path(), {{"display", "profile", _device_profile}});
    } else {
      error =
          SettingsFile::store(settings_path(), {{"display", "profile", _device_profile},
                                                {"camera", "follow_vehicle", _car_camera_enabled}});
    }
    if (!error.empty()) warn_unsaved("Could not save the display profile: %s", error);
  }
  // The profile reaches the screens before one of them is shown again below. The options are
  // redrawn in place; from another screen the player lands on the menu.
  _services.ui().set_device_profile(_device_profile);
  _apply_window_profile();
  if (_services.ui().screen() == "options") {
    _services.ui().show_options();
  } else {
    _services.ui().show_menu();
  }
}

void MainSettings::_apply_window_profile() {
  const ShellRun& run = _services.run();
  if (run.mobile_build || run.web_build || !_services.platform()) return;
  // The window leaves another mode, such as full screen, before it is given the profile's size.
  if (_services.platform()->window_mode() != WindowMode::WINDOWED) {
    _services.platform()->set_window_mode(WindowMode::WINDOWED);
  }
  _services.platform()->set_window_size(_device_profile == "mobile" ? MOBILE_WINDOW
                                                                    : DESKTOP_WINDOW);
}

void MainSettings::_apply_car_camera() {
  // The board may answer with something other than the preference it was given, and its answer is
  // what the field and the screens take.
  _car_camera_enabled = _services.board().set_car_camera_preference(_car_camera_enabled);
  _services.ui().set_car_camera_enabled(_car_camera_enabled);
}

void MainSettings::_set_car_camera(bool enabled) {
  _car_camera_enabled = _services.board().set_car_camera_preference(enabled);
  _services.ui().set_car_camera_enabled(_car_camera_enabled);
  if (_services.run().web_build) return;
  // The file gets the value asked for, while the field and the screens hold the board's answer;
  // the two can differ.
  std::string error = SettingsFile::store(settings_path(), {{"camera", "follow_vehicle", enabled}});
  if (!error.empty()) warn_unsaved("Could not save camera preference: %s", error);
}

}  // namespace velmor
