#include "domain/phase_tip_prefs.h"

#include "engine/core/files.h"
#include "engine/core/secure_random.h"

namespace velmor {
namespace {

// Loads the store for a read: anything that is not a readable file counts as empty.
ConfigFile load_for_read(const std::filesystem::path& path) {
  ConfigFile store;
  store.load(path);  // a damaged file is kept aside by the store and reads as empty
  return store;
}

// Loads the store for a change. A file that exists but cannot be read is moved aside first, so
// the save that follows never overwrites choices it could not see; if it cannot be moved, the
// change is refused.
bool load_for_write(const std::filesystem::path& path, ConfigFile& store) {
  ConfigFile::Error loaded = store.load(path);
  if (loaded == ConfigFile::Error::Unreadable) {
    if (files::keep_aside(path).empty()) return false;
    store.clear();
  }
  return true;
}

std::string card_id(const Json& card) { return json::get_text(card, "id"); }

}  // namespace

std::filesystem::path PhaseTipPrefs::read_path() { return files::user_data_dir() / FILE_NAME; }

std::string PhaseTipPrefs::section_for(std::string_view profile) { return sha256_hex(profile); }

bool PhaseTipPrefs::automatic_enabled(std::string_view profile) {
  return automatic_enabled(profile, read_path());
}

bool PhaseTipPrefs::automatic_enabled(std::string_view profile, const std::filesystem::path& path) {
  ConfigFile store = load_for_read(path);
  return store.get_bool(section_for(profile), std::string(AUTO_TIPS_KEY), true);
}

PhaseTipPrefs::SaveResult PhaseTipPrefs::set_automatic(bool enabled, std::string_view profile) {
  return set_automatic(enabled, profile, read_path());
}

PhaseTipPrefs::SaveResult PhaseTipPrefs::set_automatic(bool enabled, std::string_view profile,
                                                       const std::filesystem::path& path) {
  ConfigFile store;
  if (!load_for_write(path, store)) return ConfigFile::Error::Unreadable;
  store.set_value(section_for(profile), std::string(AUTO_TIPS_KEY), enabled);
  return store.save(path);
}

Json PhaseTipPrefs::visible_cards(const Json& all_cards, std::string_view profile) {
  return visible_cards(all_cards, profile, read_path());
}

Json PhaseTipPrefs::visible_cards(const Json& all_cards, std::string_view profile,
                                  const std::filesystem::path& path) {
  Json visible = Json::array();
  if (!all_cards.is_array() || all_cards.empty()) return visible;
  ConfigFile store = load_for_read(path);
  std::string section = section_for(profile);
  if (!store.get_bool(section, std::string(AUTO_TIPS_KEY), true)) return visible;
  for (const Json& card : all_cards) {
    std::string id = card_id(card);
    if (!id.empty() && store.get_bool(section, id, false)) continue;
    visible.push_back(card);
  }
  return visible;
}

PhaseTipPrefs::SaveResult PhaseTipPrefs::hide_cards(const Json& all_cards,
                                                    std::string_view profile) {
  return hide_cards(all_cards, profile, read_path());
}

PhaseTipPrefs::SaveResult PhaseTipPrefs::hide_cards(const Json& all_cards, std::string_view profile,
                                                    const std::filesystem::path& path) {
  ConfigFile store;
  if (!load_for_write(path, store)) return ConfigFile::Error::Unreadable;
  std::string section = section_for(profile);
  if (all_cards.is_array()) {
    for (const Json& card : all_cards) {
      std::string id = card_id(card);
      if (!id.empty()) store.set_value(section, id, true);
    }
  }
  return store.save(path);
}

}  // namespace velmor
