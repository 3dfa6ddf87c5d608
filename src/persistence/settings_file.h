#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/config_file.h"
#include "engine/core/json_util.h"

namespace velmor {

// The player's preferences file "settings.cfg" in the user data folder (language, display
// profile, orientation, follow camera, haptics). Every writer reads the whole file, sets its own
// keys and writes it all back atomically under the folder's store lock, so the other keys survive,
// also those another game process on the same folder changed meanwhile. A file that cannot be used
// (damaged or unreadable) is kept aside before the write replaces it, so its keys are never
// silently lost. Class-level; main thread only.
class SettingsFile {
 public:
  static constexpr std::string_view FILE_NAME = "settings.cfg";

  struct Entry {
    std::string section;
    std::string key;
    Json value;
  };
  struct Loaded {
    ConfigFile config;  // empty unless read
    bool read = false;  // the file existed and parsed
  };

  static std::filesystem::path default_path();
  // The file's contents; an unusable file is kept aside and reads as empty.
  static Loaded read(const std::filesystem::path& path);
  // Sets the entries over the file's other keys and saves; "" on success, else the reason.
  static std::string store(const std::filesystem::path& path, std::initializer_list<Entry> entries);
};

}  // namespace velmor
