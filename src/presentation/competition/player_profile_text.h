#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// Names account types and titles honours (milestones, badges and flags) of a player card or a
// profile summary. Texts are translated in the current locale when asked; an honour's own
// "label" is the player's server text and is never translated.
class PlayerProfileText {
 public:
  PlayerProfileText() = delete;

  static constexpr size_t MAX_LABEL = 120;  // code points of a free honour label
  static constexpr int64_t MAX_RANK = 1000000000;

  using LevelName = std::function<std::string(const std::string&)>;

  // The translation key of an account type ("COMP_TYPE_COMMON" for any type it does not know).
  static std::string_view account_type_key(std::string_view type);
  static std::string account_type(const Json& value);
  // The honours to show: the objects of raw with a label that is not blank, in order.
  static Json rows(const Json& raw);
  // The honour's title (the id's role, else the family's template, else its own label).
  static std::string label(const Json& entry, const LevelName& level_name = nullptr);
  // The translation key naming a milestone's family ("COMP_HONOR_MAP_FIRST"), or "" for a kind
  // that is not one of the eight families.
  static std::string family_key(const Json& entry);
  // The placing to show as "#rank": a number from 1 to MAX_RANK (a real truncated), else none.
  static std::optional<int64_t> rank(const Json& entry);
  // A number field as a whole number: a real truncated toward zero, 0 when absent or not a
  // number.
  static int64_t whole(const Json& entry, std::string_view key);
};

}  // namespace velmor
