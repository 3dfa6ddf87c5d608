#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// Campaign access rules: which map of a mode is open, what the server grants a signed-in player,
// and when the atelier opens. Pure functions over records; nothing is stored here.
class PlayerAccess {
 public:
  static constexpr int CHAPTER_SIZE = 6;
  static constexpr std::string_view CAMPAIGN_SLOTS = "__campaign_slots";
  // Classic completions of all of these open the atelier.
  static const std::array<std::string_view, 18> ATELIER_CAMPAIGN;

  // completed: a list of map ids (anything else counts as an empty list).
  static bool atelier_campaign_completed(const Json& completed);
  static bool atelier_campaign_completed(const std::vector<std::string>& completed);

  // Cleans the server's raw access value into {"atelier", "maps", "chapters"}; a raw value that
  // is not a record gives the empty record.
  static Json normalize(const Json& raw);

  static bool campaign_granted(const Json& access, const Json& level, int64_t index,
                               std::string_view mode);

  // Chapter number of the map at catalogue position index in mode: from the catalogue's slots
  // when the level carries them (0 without a slot for the mode), else blocks of six.
  static int64_t chapter_id(const Json& level, int64_t index, std::string_view mode);

  // Whether the map at position of the mode's play order (indices: catalogue positions in play
  // order) is open. completed: the ids completed in that mode.
  static bool level_available(const Json& levels, const std::vector<int64_t>& indices,
                              int64_t position, const Json& completed, bool granted,
                              bool allow_independent_replay);

  // The id the access rules use: the level's "id" text, or its catalogue position as text.
  static std::string level_key(const Json& levels, int64_t catalogue_index);
};

}  // namespace velmor
