/*
 * Turns mode text into the enum and prints modes for streams.
 */
#include "domain/game_mode.h"

#include <ostream>

namespace velmor {

GameMode game_mode_from(std::string_view text) {
  // OTHER is not listed because its name is empty; empty or unknown text falls through to it.
  for (GameMode mode : {GameMode::CLASSIC, GameMode::ONESHOT, GameMode::DELIVERY_WINDOW,
                        GameMode::TIME_ATTACK, GameMode::ECONOMY, GameMode::MINIMUM_SCORE}) {
    if (game_mode_name(mode) == text) return mode;
  }
  return GameMode::OTHER;
}

bool is_map_mode(std::string_view text) { return is_map_mode(game_mode_from(text)); }

std::ostream& operator<<(std::ostream& out, GameMode mode) {
  return mode == GameMode::OTHER ? out << "other mode" : out << game_mode_name(mode);
}

}  // namespace velmor
