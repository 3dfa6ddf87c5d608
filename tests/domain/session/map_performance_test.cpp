/*
 * Tables of worked scores for a finished map. item_bonus and pace_bonus are tested as separate
 * integer sums, while MapPerformance::evaluate returns an object with one field per component and
 * their total. The component table reads a single field per row, so a failure points at one rule,
 * and the last test checks that the fields add up.
 */
#include "domain/map_performance.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(MapPerformance, ItemBonusByKindAndBoost) {
  struct Case {
    const char* kind;
    int64_t award;
    bool boosted;
    int64_t bonus;
  };
  // The results match a share of the award: 20% for coins, 10% for extra_run and none for the
  // other two kinds, with 25 points more when boosted. Coins at 334 give 66.8, rounded to 67, and
  // boosted coins at 100 give 45.
  const Case cases[] = {
      {"collectible", 334, false, 0}, {"coins", 334, false, 67},
      {"extra_run", 250, false, 25},  {"collectible", 250, true, 63},  // 62.5 away from zero
      {"coins", 100, true, 45},       {"confete", 500, false, 0},
      {"confete", 2, true, 1},  // 0.5 rounds up
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapPerformance::item_bonus(c.kind, c.award, c.boosted), c.bonus)
        << c.kind << " " << c.award << " " << c.boosted;
  }
}

TEST(MapPerformance, PaceBonus) {
  struct Case {
    int64_t budget, elapsed, bonus;
  };
  // The bonus is the saved ticks divided by the unit, rounded down. Up to 450 ticks the unit is
  // 10, so 292 - 100 = 192 gives 19; above that it is budget / 45 rounded up. A zero budget, zero
  // elapsed time or a run over budget gives 0.
  const Case cases[] = {
      {292, 100, 19}, {900, 100, 40},  // unit 20
      {292, 0, 0},    {0, 10, 0},
      {292, 400, 0},  {292, 1, 29},  // a 35-second map tops out at 29
      {3000, 1, 44},                 // unit 67 (budget / 45 rounded up): 2999 saved ticks
      {451, 1, 40},                  // unit 11 once the budget passes 450 ticks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapPerformance::pace_bonus(c.budget, c.elapsed), c.bonus)
        << c.budget << " " << c.elapsed;
  }
}

TEST(MapPerformance, ComponentsByMode) {
  struct Case {
    const char* name;
    int64_t collisions, orders, steps, authored, planning;
    const char* mode;
    int64_t window_points;
    const char* key;
    int64_t expected;
  };
  // Safety loses 75 per collision, orders lose 45 for each one after the first, and the classic
  // route loses 8 per extra step, with no gain for a shorter one. Decision is 60 times the unused
  // part of a budget: 60 * 44 / 64 = 41.25 gives 41. Half of 60 at 16 and at 48 ticks puts the
  // smallest budget at 32 and the largest at 96.
  const Case cases[] = {
      {"one collision", 1, 1, 10, 10, 0, "classic", 0, "safety", 75},
      {"two collisions", 2, 1, 10, 10, 0, "classic", 0, "safety", 0},
      {"one order", 0, 1, 10, 10, 0, "classic", 0, "orders", 90},
      {"two orders", 0, 2, 10, 10, 0, "classic", 0, "orders", 45},
      {"three orders", 0, 3, 10, 10, 0, "classic", 0, "orders", 0},
      {"oneshot orders", 0, 1, 10, 10, 0, "oneshot", 0, "orders", 0},
      {"two extra steps", 0, 1, 12, 10, 0, "classic", 0, "route", 84},
      {"two extra steps oneshot", 0, 1, 12, 10, 0, "oneshot", 0, "route", 160},
      {"shorter than authored", 0, 1, 8, 10, 0, "classic", 0, "route", 100},
      {"decision 20 of 64", 0, 1, 10, 10, 20, "classic", 0, "decision", 41},
      {"decision at budget", 0, 1, 10, 10, 64, "classic", 0, "decision", 0},
      {"decision instant", 0, 1, 10, 10, 0, "classic", 0, "decision", 60},
      {"decision minimum budget", 0, 1, 2, 2, 16, "classic", 0, "decision", 30},
      {"decision maximum budget", 0, 1, 25, 25, 48, "classic", 0, "decision", 30},
      {"decision window cap", 0, 1, 10, 10, 0, "delivery_window", 0, "decision", 30},
      {"timing in window mode", 0, 1, 10, 10, 0, "delivery_window", 135, "timing", 135},
      {"timing elsewhere", 0, 1, 10, 10, 0, "classic", 135, "timing", 0},
      {"other mode scored as classic", 0, 1, 12, 10, 0, "economy", 0, "route", 84},
  };
  for (const Case& c : cases) {
    Json b = MapPerformance::evaluate(0, 0, c.collisions, c.orders, c.steps, c.authored, c.planning,
                                      game_mode_from(c.mode), c.window_points);
    EXPECT_EQ(b[c.key].get<int64_t>(), c.expected) << c.name;
  }
}

TEST(MapPerformance, TotalSumsEverythingButPlanningTicks) {
  Json b = MapPerformance::evaluate(1000, 7, 0, 1, 10, 10, 20);
  // The sum is 1388. Adding the 20 planning ticks as well would give 1408, since they are reported
  // for information and already count through the decision part.
  EXPECT_EQ(b["total"].get<int64_t>(), 1000 + 7 + 150 + 90 + 100 + 41);
  EXPECT_EQ(b["planning_ticks"].get<int64_t>(), 20);
  EXPECT_EQ(b.size(), 9u);
  EXPECT_FALSE(b.contains("pace"));
}

}  // namespace
}  // namespace velmor
