#pragma once
#include <array>
#include <string_view>

#include "engine/core/json_util.h"
#include "engine/ui/control.h"
#include "presentation/competition/player_profile_text.h"

namespace velmor {

// Lays out a player's honours in three sections (milestones, badges, flags), one row per honour
// with its generated badge beside its lines. Used by the player card and the profile page's
// distinctions card.
class PlayerHonorsView {
 public:
  PlayerHonorsView() = delete;

  struct Section {
    std::string_view list;     // the record's list
    std::string_view heading;  // its heading key
    std::string_view control;  // the section's control name
  };
  static constexpr std::array<Section, 3> SECTIONS = {{
      {"milestones", "COMP_MILESTONES", "PlayerHonorsMilestones"},
      {"badges", "COMP_BADGES", "PlayerHonorsBadges"},
      {"flags", "COMP_FLAGS", "PlayerHonorsFlags"},
  }};
  static constexpr float ICON_SIZE = 48;

  // Adds the sections of `profile` to `parent`; a list the profile lacks is taken from
  // `fallback` (the profile page passes the profile summary, the player card an empty record).
  static void append(ui::Control& parent, const Json& profile, const Json& fallback,
                     const PlayerProfileText::LevelName& level_name = nullptr);
};

}  // namespace velmor
