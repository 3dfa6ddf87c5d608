#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/config_file.h"
#include "engine/core/json_util.h"

namespace velmor {

// The player's tip-card choices, per profile, in a small settings file in the user data folder:
// whether tips open on their own, and which cards were hidden. One section per profile, named by
// the SHA-256 of the profile id, so profiles never see each other's choices. Every call reads the
// file whole; the two setters write it back whole (atomically), keeping the other sections.
class PhaseTipPrefs {
 public:
  static constexpr std::string_view FILE_NAME = "phase_tips_hidden.cfg";
  static constexpr std::string_view AUTO_TIPS_KEY = "show:automatic";
  using SaveResult = ConfigFile::Error;  // Ok on success

  // The preferences file in the current user data folder.
  static std::filesystem::path read_path();
  // The section that holds a profile's choices.
  static std::string section_for(std::string_view profile);

  static bool automatic_enabled(std::string_view profile);
  static bool automatic_enabled(std::string_view profile, const std::filesystem::path& path);
  static SaveResult set_automatic(bool enabled, std::string_view profile);
  static SaveResult set_automatic(bool enabled, std::string_view profile,
                                  const std::filesystem::path& path);

  // The cards of all_cards, in order, that the profile has not hidden; empty when automatic tips
  // are off.
  static Json visible_cards(const Json& all_cards, std::string_view profile);
  static Json visible_cards(const Json& all_cards, std::string_view profile,
                            const std::filesystem::path& path);
  // Marks every card of all_cards hidden for the profile.
  static SaveResult hide_cards(const Json& all_cards, std::string_view profile);
  static SaveResult hide_cards(const Json& all_cards, std::string_view profile,
                               const std::filesystem::path& path);
};

}  // namespace velmor
