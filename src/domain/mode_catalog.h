#pragma once
#include <array>
#include <string>
#include <string_view>

#include "domain/game_mode.h"

namespace velmor {

// The fixed list of game modes, their titles and the rules that differ by mode.
class ModeCatalog {
 public:
  struct TitleKey {
    std::string_view mode;
    std::string_view key;  // translation key: Portuguese source text or an upper-case key
  };

  static constexpr std::string_view CLASSIC = game_modes::CLASSIC;
  static constexpr std::string_view ONESHOT = game_modes::ONESHOT;
  static constexpr std::string_view DELIVERY_WINDOW = game_modes::DELIVERY_WINDOW;
  static constexpr std::string_view ENDLESS = game_modes::ENDLESS;

  static constexpr std::array<std::string_view, 3> MAP_MODES = {CLASSIC, ONESHOT, DELIVERY_WINDOW};
  static constexpr std::array<std::string_view, 4> ALL = {CLASSIC, ONESHOT, DELIVERY_WINDOW,
                                                          ENDLESS};
  static constexpr std::array<TitleKey, 4> TITLE_KEYS = {{
      {CLASSIC, "Clássico"},
      {ONESHOT, "OneShot"},
      {DELIVERY_WINDOW, "Janela de Entrega"},
      {ENDLESS, "ENDLESS_TITLE"},
  }};

  static bool is_mode(std::string_view mode);
  static bool is_map_mode(std::string_view mode);

  // The mode's title key; classic's for an id outside the catalogue.
  static std::string_view title_key(std::string_view mode);
  static bool uses_chapter_progress(std::string_view mode);
  static bool has_map_leaderboard(std::string_view mode);
  static bool uses_legacy_map_board_key(std::string_view mode);
  // "map:<id>" for classic, "map:<mode>:<id>" for the other modes.
  static std::string map_board_key(std::string_view map_id, std::string_view mode);
  // Shown after a map's name in leaderboard lists; "" for classic.
  static std::string_view map_board_suffix_key(std::string_view mode);
};

}  // namespace velmor
