#include "persistence/settings_file.h"

#include "engine/core/files.h"

namespace velmor {

std::filesystem::path SettingsFile::default_path() {
  return files::user_data_dir() / std::string(FILE_NAME);
}

SettingsFile::Loaded SettingsFile::read(const std::filesystem::path& path) {
  Loaded loaded;
  ConfigFile::Error error = loaded.config.load(path);
  // A damaged file was set aside by the loader; one that could not be read at all is set aside
  // here, before any write could take its place.
  if (error == ConfigFile::Error::Unreadable) files::keep_aside(path);
  loaded.read = error == ConfigFile::Error::Ok;
  if (!loaded.read) loaded.config.clear();
  return loaded;
}

std::string SettingsFile::store(const std::filesystem::path& path,
                                std::initializer_list<Entry> entries) {
  Loaded loaded = read(path);
  for (const Entry& entry : entries) loaded.config.set_value(entry.section, entry.key, entry.value);
  if (loaded.config.save(path) == ConfigFile::Error::Ok) return "";
  std::string reason = loaded.config.error_text();
  return reason.empty() ? "write failed" : reason;
}

}  // namespace velmor
