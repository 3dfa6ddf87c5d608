#include "domain/phase_tip_prefs.h"

#include "engine/core/files.h"
#include "engine/core/secure_random.h"

namespace velmor {
namespace {

// Loads the store for a read: anything that is not a readable file counts as empty.
ConfigFile load_for_read(const std::filesystem::path& path) {
  ConfigFile store;
  store.load(path);  // a damaged or unreadable file is kept aside by the store and reads as empty
  return store;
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
  // A file that cannot be read is moved aside by the store first, so this save never overwrites
  // choices it could not see; if it cannot be moved, the change is refused.
  ConfigFile store;
  return store.update(path, [&](ConfigFile& contents, ConfigFile::Error) {
    contents.set_value(section_for(profile), std::string(AUTO_TIPS_KEY), enabled);
    return true;
  });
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
  std::string section = section_for(profile);
  return store.update(path, [&](ConfigFile& contents, ConfigFile::Error) {
    if (all_cards.is_array()) {
      for (const Json& card : all_cards) {
        std::string id = card_id(card);
        if (!id.empty()) contents.set_value(section, id, true);
      }
    }
    return true;
  });
}

}  // namespace velmor
