/*
 * Keeps a guest's name in a small config file and applies one rule to what may be stored.
 * save_name passes its input through accepted_name and takes an empty result as refusal, while
 * read_name hands back the stored text without checking it again.
 */
#include "persistence/competition_guest.h"

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/text_util.h"
#include "persistence/online_words.h"

namespace velmor {

std::string CompetitionGuest::accepted_name(std::string_view value) {
  std::string name = strip_edges(value);
  size_t length = text::utf8_length(name);
  if (length < MIN_NAME || length > MAX_NAME) return {};
  bool control = false;
  text::for_each_code_point(name, [&](char32_t cp, size_t, size_t) {
    // DEL (0x7F) lies above the range strip_edges removes, so it is refused even at an end.
    if (cp < 0x20 || cp == 0x7F) control = true;
  });
  return control ? std::string() : name;
}

std::string CompetitionGuest::read_name() {
  ConfigFile config;
  if (config.load(files::user_data_dir() / FILE_NAME) != ConfigFile::Error::Ok) return {};
  return config.get_text("guest", "name", "");
}

bool CompetitionGuest::save_name(std::string_view value) {
  std::string name = accepted_name(value);
  if (name.empty()) return false;
  ConfigFile config;
  config.set_value("guest", "name", name);
  return config.save(files::user_data_dir() / FILE_NAME) == ConfigFile::Error::Ok;
}

}  // namespace velmor
