#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// Tip cards a map carries ("phase_tips"): their format and validation, and new card ids for the
// map editor.
class PhaseTips {
 public:
  static constexpr std::string_view FIELD = "phase_tips";
  static constexpr size_t MAX_TIPS = 12;
  static constexpr size_t MAX_TITLE = 80;
  static constexpr size_t MAX_TEXT = 640;
  static constexpr size_t MAX_ID = 64;
  static constexpr size_t MAX_ASSET = 192;
  static constexpr std::string_view ID_PREFIX = "tip_";
  static constexpr size_t ID_RANDOM_BYTES = 12;

  // True when value is a list of at most MAX_TIPS sound cards with distinct ids.
  static bool valid(const Json& value);
  // The level's cards when the list is valid, else an empty list (one bad card discards all).
  static Json cards(const Json& level);
  // "tip_" followed by 24 lower-case hex digits from a cryptographic generator.
  static std::string new_id();
};

}  // namespace velmor
