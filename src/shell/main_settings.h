#pragma once
// The player's preferences as the main controller keeps them: language, device profile, Android
// orientation and the follow camera, read from settings.cfg at start-up and stored one key at a
// time, each handed to the screens (and the window, the device and the board) as it changes.

#include <filesystem>
#include <string>
#include <string_view>

namespace velmor {

class MainServices;

class MainSettings {
 public:
  static constexpr std::string_view SETTINGS_PATH = "settings.cfg";

  explicit MainSettings(MainServices& services);

  const std::string& language() const { return _language; }
  const std::string& device_profile() const { return _device_profile; }
  const std::string& android_orientation() const { return _android_orientation; }
  bool car_camera_enabled() const { return _car_camera_enabled; }

  void _load_user_settings();
  void _set_language(const std::string& locale);
  // Stores the orientation, applies it and refreshes the rotation tip.
  void _set_android_orientation(const std::string& value);
  static std::string _normalize_android_orientation(std::string_view value);
  void _apply_android_orientation();
  bool _is_android_rotation_locked() const;
  void _refresh_rotation_tip();
  void _set_device_profile(const std::string& profile);
  void _apply_window_profile();
  void _set_car_camera(bool enabled);
  // The follow camera as the board accepts it, handed to the screens (when the runtime starts).
  void _apply_car_camera();
  std::filesystem::path settings_path() const;

 private:
  MainServices& _services;
  std::string _language = "pt_BR";
  std::string _device_profile = "desktop";
  std::string _android_orientation = "landscape";
  bool _car_camera_enabled = true;
};

}  // namespace velmor
