/*
 * Compares a forecast of the queued moves with expected numbers and then, where possible, with the
 * drive itself. Each case builds a session, may drive a first order, fills the queue and calls
 * OrderPreview::inspect before anything moves. The same queue is then executed, so forecast and
 * drive start from one state.
 */
#include "domain/order_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/game_session.h"
#include "session_test_maps.h"

namespace velmor {
namespace {

using namespace velmor::testing;

TEST(OrderPreview, ForecastOfTheQueue) {
  struct Case {
    const char* name;
    Json extra;
    std::vector<GridCell> before;  // driven first, as one order
    std::vector<GridCell> queued;
    int64_t steps, spent, remaining, ignored;
    bool stop_at_b, reaches;
  };
  const Json stop_2 = {{"checkpoints", Json::array({Json::array({0, 2})})}};
  // Fuel goes down by one for every four steps, and steps from earlier orders count: three driven
  // plus one queued spend a gallon. Three plus five make eight steps and two gallons, but with one
  // in the tank the remainder stops at 0. A stop ahead ends the forecast, and the rest of the
  // queue is reported as ignored. stop_at_b says that such a stop exists, even when the queue is
  // too short to reach it.
  const Case cases[] = {
      {"empty queue", {}, {}, {}, 0, 0, 10, 0, false, false},
      {"stop two arrows ahead", stop_2, {}, {E, E, E, E, E}, 2, 0, 10, 3, true, true},
      {"oneshot drives through",
       {{"game_mode", "oneshot"}, {"checkpoints", Json::array({Json::array({0, 2})})}},
       {},
       {E, E, E, E, E},
       5,
       1,
       9,
       0,
       false,
       false},
      {"queue short of the stop", stop_2, {}, {E}, 1, 0, 10, 0, true, false},
      {"passes the stop twice", stop_2, {}, {E, E, E, W, E}, 2, 0, 10, 3, true, true},
      {"completes a gallon", {{"initial_fuel", 2}}, {E, E, E}, {E}, 1, 1, 1, 0, false, false},
      {"never below zero",
       {{"initial_fuel", 1}},
       {E, E, E},
       {E, E, E, E, E},
       5,
       2,
       0,
       0,
       false,
       false},
      {"no stop left",
       {{"checkpoints", Json::array({Json::array({0, 1})})}},
       {E},
       {E, E, E},
       3,
       1,
       9,
       0,
       false,
       false},
  };
  for (const Case& c : cases) {
    VelmorSession s(strip_level(10, c.extra));
    s.begin_planning();
    if (!c.before.empty()) {
      for (GridCell a : c.before) s.enqueue(a);
      ASSERT_TRUE(s.execute_order()) << c.name;
      drive_out(s);
      // The queue can be filled for the forecast only if the first order has ended back in
      // planning.
      ASSERT_EQ(s.phase(), SessionPhase::PLANNING) << c.name;
    }
    for (GridCell a : c.queued) s.enqueue(a);
    const Json preview = OrderPreview::inspect(s);
    EXPECT_EQ(preview["steps"], c.steps) << c.name;
    EXPECT_EQ(preview["spent"], c.spent) << c.name;
    EXPECT_EQ(preview["remaining"], c.remaining) << c.name;
    EXPECT_EQ(preview["ignored"], c.ignored) << c.name;
    EXPECT_EQ(preview["stop_at_b"], c.stop_at_b) << c.name;
    EXPECT_EQ(preview["reaches_checkpoint"], c.reaches) << c.name;
    // The forecast agrees with the drive that follows.
    if (!c.queued.empty() && c.extra.is_object() && !c.extra.contains("initial_fuel")) {
      const GridCell start = s.position();
      ASSERT_TRUE(s.execute_order()) << c.name;
      drive_out(s);
      // The history holds the starting cell plus one entry per step, so that cell and the steps of
      // the first order are subtracted. With a stop two steps ahead it has 3 entries, and 3 - 1 -
      // 0 = 2.
      EXPECT_EQ(
          static_cast<int64_t>(s.history().size()) - 1 - (static_cast<int64_t>(c.before.size())),
          c.steps)
          << c.name << " from " << start.col;
    }
  }
}

TEST(OrderPreview, WaitingForAWindowDoesNotStop) {
  Json level = strip_level(10, {{"game_mode", "delivery_window"},
                                {"checkpoints", Json::array({Json::array({0, 3})})},
                                {"delivery_windows_ticks", Json::parse("[[50, 75]]")}});
  VelmorSession s(level);
  s.begin_planning();
  order(s, {E, E, E});
  drive_out(s);
  ASSERT_TRUE(s.awaiting_delivery());
  s.enqueue(E);
  s.enqueue(E);
  Json preview = OrderPreview::inspect(s);
  // The session already stands at its checkpoint waiting for the window, so that checkpoint is no
  // stop ahead and both queued moves count.
  EXPECT_EQ(preview["stop_at_b"], false);
  EXPECT_EQ(preview["steps"], 2);
}

}  // namespace
}  // namespace velmor
