#include "persistence/settings_file.h"

#include "engine/core/files.h"

namespace velmor {

std::filesystem::path SettingsFile::default_path() {
  return files::user_data_dir() / std::string(FILE_NAME);
}

SettingsFile::Loaded SettingsFile::read(const std::filesystem::path& path) {
  Loaded loaded;
  // A damaged or unreadable file is set aside by the loader, before any write could take its
  // place.
  ConfigFile::Error error = loaded.config.load(path);
  loaded.read = error == ConfigFile::Error::Ok;
  if (!loaded.read) loaded.config.clear();
  return loaded;
}

std::string SettingsFile::store(const std::filesystem::path& path,
                                std::initializer_list<Entry> entries) {
  // Read, changed and written under the folder's lock: another game process's change in between
  // is kept.
  ConfigFile config;
  ConfigFile::Error result = config.update(path, [&](ConfigFile& contents, ConfigFile::Error) {
    for (const Entry& entry : entries) contents.set_value(entry.section, entry.key, entry.value);
    return true;
  });
  if (result == ConfigFile::Error::Ok) return "";
  std::string reason = config.error_text();
  return reason.empty() ? "write failed" : reason;
}

}  // namespace velmor
