#pragma once
// The merit model that turns a won map attempt into its official score: the raw delivery score
// plus points for items, safety, economy of orders, route length, quick decisions, delivery-window
// timing and, under the pace model, pace. Pure functions over integers.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "domain/game_mode.h"
#include "engine/core/json_util.h"

namespace velmor {

class MapPerformance {
 public:
  // Percent of a score item's award that its kind is worth in merit terms; other kinds 100.
  static constexpr std::array<std::pair<std::string_view, int64_t>, 3> ITEM_RATE = {{
      {"collectible", 100},
      {"coins", 120},
      {"extra_run", 110},
  }};
  static constexpr int64_t BOOST_RATE = 25;
  static constexpr std::string_view PACE_MODEL = "pace_v1";
  // The build feature (VELMOR_BUILD_FEATURES) that turns the pace bonus of campaign maps on.
  static constexpr std::string_view PACE_FEATURE = "campaign_pace";
  static constexpr int64_t PACE_MAX = 45;
  static constexpr int64_t PACE_MIN_TICKS_PER_POINT = 10;

  static int64_t item_rate(std::string_view kind);

  // Merit points of one score item of the given kind and raw award.
  static int64_t item_bonus(std::string_view kind, int64_t raw_award, bool boosted);

  // Points for the ticks saved against the map's tick budget.
  static int64_t pace_bonus(int64_t budget_ticks, int64_t elapsed_ticks);

  // The breakdown {"total", "base", "items", "safety", "orders", "route", "decision", "timing",
  // "planning_ticks"}, all integers; "planning_ticks" is not part of the total. Only OneShot and
  // the delivery window change a rule; every other mode is scored as classic.
  static Json evaluate(int64_t base, int64_t item_points, int64_t collisions, int64_t orders_used,
                       int64_t steps, int64_t authored_steps, int64_t planning_ticks,
                       GameMode mode = GameMode::CLASSIC, int64_t window_points = 0);
};

}  // namespace velmor
