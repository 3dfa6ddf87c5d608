/*
 * Answers questions about mode ids by searching short constant lists, and builds leaderboard keys
 * and suffixes on top of those answers.
 */
#include "domain/mode_catalog.h"

#include <algorithm>

namespace velmor {

bool ModeCatalog::is_mode(std::string_view mode) {
  return std::find(ALL.begin(), ALL.end(), mode) != ALL.end();
}

bool ModeCatalog::is_map_mode(std::string_view mode) {
  return std::find(MAP_MODES.begin(), MAP_MODES.end(), mode) != MAP_MODES.end();
}

std::string_view ModeCatalog::title_key(std::string_view mode) {
  for (const TitleKey& entry : TITLE_KEYS) {
    if (entry.mode == mode) return entry.key;
  }
  // Relies on classic being the first entry of TITLE_KEYS.
  return TITLE_KEYS[0].key;
}

bool ModeCatalog::uses_chapter_progress(std::string_view mode) { return mode == CLASSIC; }

bool ModeCatalog::has_map_leaderboard(std::string_view mode) { return is_map_mode(mode); }

bool ModeCatalog::uses_legacy_map_board_key(std::string_view mode) { return mode == CLASSIC; }

std::string ModeCatalog::map_board_key(std::string_view map_id, std::string_view mode) {
  std::string key = "map:";
  // Stored boards are found by this exact text, so its form must stay stable. The mode is not
  // checked here: an unknown id becomes part of the key.
  if (!uses_legacy_map_board_key(mode)) key.append(mode).append(":");
  key.append(map_id);
  return key;
}

std::string_view ModeCatalog::map_board_suffix_key(std::string_view mode) {
  return mode == CLASSIC ? std::string_view() : title_key(mode);
}

}  // namespace velmor
