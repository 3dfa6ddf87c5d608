#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/json_util.h"
#include "presentation/competition/player_profile_text.h"

namespace velmor {

namespace ui {
class PanelContainer;
}

// The card of one player's public profile: name, account type, last login, campaign progress,
// honours and leaderboard placings. The profile page shows the player's own card (the private
// view, with the switches that set what others may see); the ranking page shows another
// player's (the public view, which a private card reduces to its name and a notice). It only
// draws a record the controller fetched; its one output is the privacy choice handed to a
// callback. Names, honour labels and map names are shown exactly as they come.
class PlayerCardView {
 public:
  PlayerCardView() = delete;

  static constexpr size_t TITLE_MAX = 96;
  static constexpr size_t BOARD_NAME_MAX = 120;
  static constexpr int64_t LAST_SECOND = 253402300799;  // 9999-12-31 23:59:59 UTC
  static constexpr double COUNT_LIMIT = 9.0e18;

  using PrivacySave = std::function<void(const Json& choice)>;

  // The card (a kit card filling the width); an empty record gives an empty card.
  static std::unique_ptr<ui::PanelContainer> make(
      const Json& profile, bool private_view,
      const PlayerProfileText::LevelName& level_name = nullptr,
      PrivacySave on_privacy_save = nullptr, bool busy = false);

  // ---- rules
  // A number of the record: an integer as it is, a finite real within ±9e18 truncated toward
  // zero, anything else the fallback.
  static int64_t count(const Json& record, std::string_view key, int64_t fallback = 0);
  // "privacy" with the top-level "public_profile" and "show_last_login" written over it.
  static Json privacy(const Json& card);
  static bool restricted(const Json& card);
  // A "YYYY-MM-DD" text as shown in the locale ("" when it is not such a date).
  static std::string display_day(const std::string& day, const std::string& locale);
  // The own card's last login line's date ("" when out of range).
  static std::string private_last_login(int64_t seconds, const std::string& locale);
  // The public card's ("" when hidden or not a date).
  static std::string public_last_login(const Json& card, const std::string& locale);
  struct Campaign {
    int64_t percent = 0, completed = 0, total = 0, stars = 0;
  };
  // The campaign block's numbers, or none when the block is not shown.
  static std::optional<Campaign> campaign(const Json& card);
  static std::string campaign_line(const Campaign& numbers);
  // The display name of a placing's board.
  static std::string board_name(const std::string& board,
                                const PlayerProfileText::LevelName& level_name);
  // "YYYY-MM-DD HH:MM" in UTC for seconds since 1970.
  static std::string utc_text(int64_t seconds);
};

}  // namespace velmor
