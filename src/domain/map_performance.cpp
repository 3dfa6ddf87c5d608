/*
 * Turns the counts and ticks of an attempt into points, keeping no state between calls. evaluate
 * calls neither item_bonus nor pace_bonus: item points reach it as an argument, and pace points
 * are not in its total.
 */
#include "domain/map_performance.h"

#include <algorithm>

#include "engine/core/numbers.h"

namespace velmor {

int64_t MapPerformance::item_rate(std::string_view kind) {
  for (const auto& [name, rate] : ITEM_RATE) {
    if (name == kind) return rate;
  }
  return 100;
}

int64_t MapPerformance::item_bonus(std::string_view kind, int64_t raw_award, bool boosted) {
  // Only the part above 100 percent counts. Boosted coins give 120 - 100 + 25 = 45, so an award of
  // 50 yields 22.5, rounded to 23.
  int64_t percent = item_rate(kind) - 100 + (boosted ? BOOST_RATE : 0);
  // award x percent / 100 rounded half away from zero, kept in integers so it is exact.
  int64_t scaled = raw_award * percent;
  // Integer division truncates toward zero, so a negative value is negated first to round by the
  // same rule.
  return scaled >= 0 ? (scaled + 50) / 100 : -((-scaled + 50) / 100);
}

int64_t MapPerformance::pace_bonus(int64_t budget_ticks, int64_t elapsed_ticks) {
  if (budget_ticks <= 0 || elapsed_ticks <= 0) return 0;
  // A budget of 900 ticks costs 20 per point, so saving 450 earns 22. A budget of 300 would cost
  // 7, which the minimum raises to 10.
  int64_t unit = std::max(PACE_MIN_TICKS_PER_POINT, ceil_div(budget_ticks, PACE_MAX));
  int64_t saved = std::max<int64_t>(0, budget_ticks - elapsed_ticks);
  return std::min(PACE_MAX, saved / unit);
}

Json MapPerformance::evaluate(int64_t base, int64_t item_points, int64_t collisions,
                              int64_t orders_used, int64_t steps, int64_t authored_steps,
                              int64_t planning_ticks, GameMode mode, int64_t window_points) {
  const bool oneshot = mode == GameMode::ONESHOT;
  const bool window_mode = mode == GameMode::DELIVERY_WINDOW;

  int64_t safety = std::max<int64_t>(0, 150 - 75 * collisions);
  // The first order is free: 1, 2 and 3 orders give 90, 45 and 0.
  int64_t orders = oneshot ? 0 : clamp_value<int64_t>(90 - 45 * (orders_used - 1), 0, 90);
  int64_t extra_steps = std::max<int64_t>(0, steps - authored_steps);
  int64_t route = oneshot ? std::max<int64_t>(0, 190 - 15 * extra_steps)
                          : std::max<int64_t>(0, 100 - 8 * extra_steps);

  // The lower bound also keeps the divisor below above zero. Ten authored steps give 64 ticks;
  // planning for 16 of them leaves 0.75 of the cap, 45 of 60.
  int64_t budget = clamp_value<int64_t>(24 + 4 * authored_steps, 32, 96);
  int64_t cap = window_mode ? 30 : 60;
  double quickness = 1.0 - static_cast<double>(planning_ticks) / static_cast<double>(budget);
  int64_t decision =
      clamp_value<int64_t>(round_half_away(static_cast<double>(cap) * quickness), 0, cap);

  int64_t timing = window_mode ? window_points : 0;

  Json out = Json::object();
  out["base"] = base;
  out["items"] = item_points;
  out["safety"] = safety;
  out["orders"] = orders;
  out["route"] = route;
  out["decision"] = decision;
  out["timing"] = timing;
  out["planning_ticks"] = planning_ticks;
  out["total"] = base + item_points + safety + orders + route + decision + timing;
  return out;
}

}  // namespace velmor
