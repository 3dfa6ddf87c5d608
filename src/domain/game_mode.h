#pragma once
// The modes a delivery session can play. A level record names its mode as text ("game_mode");
// the rules work on the enum, and the text comes back only where a record or a board key needs
// it. Every mode name is written here and nowhere else.

#include <iosfwd>
#include <string_view>

namespace velmor {

enum class GameMode {
  CLASSIC,
  ONESHOT,
  DELIVERY_WINDOW,
  // Variants a record may name that no mode list offers (the editor's test drive of such a map).
  TIME_ATTACK,
  ECONOMY,
  MINIMUM_SCORE,
  // Any other text: played as classic, except where a rule lists the modes it applies to.
  OTHER,
};

namespace game_modes {

inline constexpr std::string_view CLASSIC = "classic";
inline constexpr std::string_view ONESHOT = "oneshot";
inline constexpr std::string_view DELIVERY_WINDOW = "delivery_window";
inline constexpr std::string_view TIME_ATTACK = "time_attack";
inline constexpr std::string_view ECONOMY = "economy";
inline constexpr std::string_view MINIMUM_SCORE = "minimum_score";
// Not a session mode: the endless run has rules of its own.
inline constexpr std::string_view ENDLESS = "endless";

}  // namespace game_modes

// The mode's name in records; "" for OTHER (the record keeps whatever text it had).
constexpr std::string_view game_mode_name(GameMode mode) {
  switch (mode) {
    case GameMode::CLASSIC:
      return game_modes::CLASSIC;
    case GameMode::ONESHOT:
      return game_modes::ONESHOT;
    case GameMode::DELIVERY_WINDOW:
      return game_modes::DELIVERY_WINDOW;
    case GameMode::TIME_ATTACK:
      return game_modes::TIME_ATTACK;
    case GameMode::ECONOMY:
      return game_modes::ECONOMY;
    case GameMode::MINIMUM_SCORE:
      return game_modes::MINIMUM_SCORE;
    case GameMode::OTHER:
      break;
  }
  return {};
}

GameMode game_mode_from(std::string_view text);

// Classic, OneShot and delivery window: the modes with campaign slots, boards and merit scores.
constexpr bool is_map_mode(GameMode mode) {
  return mode == GameMode::CLASSIC || mode == GameMode::ONESHOT ||
         mode == GameMode::DELIVERY_WINDOW;
}
bool is_map_mode(std::string_view text);

std::ostream& operator<<(std::ostream& out, GameMode mode);

}  // namespace velmor
