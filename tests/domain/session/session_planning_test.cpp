// Construction, planning inputs, the order launch and the clock of the delivery session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/game_session.h"
#include "engine/core/log.h"
#include "session_test_maps.h"

namespace velmor {
namespace {

using namespace velmor::testing;

// Four legacy steps make one gallon, and a started gallon counts as whole: 10 steps become 3
// gallons, 6 become 2 and 9 become 3.
TEST(SessionConstruction, StepCountedFuelBecomesGallons) {
  Json level = strip_level(
      6, {{"fuel_unit", "legacy_steps"},
          {"initial_fuel", 10},
          {"fuel_value", 6},
          {"pickups", Json::array({pickup({0, 1}, "fuel", 3), pickup({0, 2}, "fuel"),
                                   pickup({0, 3}, "fuel_drain", 9), pickup({0, 4}, "clock", 9)})}});
  VelmorSession s(level);
  EXPECT_EQ(s.fuel(), 3);
  // The conversion rewrites the session's own record, unit included, so later readers find gallons
  // throughout.
  EXPECT_EQ(s.level()["fuel_unit"], "gallons");
  EXPECT_EQ(s.level()["fuel_value"], 2);
  const Json& pickups = s.level()["pickups"];
  EXPECT_EQ(pickups[0]["value"], 1);
  // The can gets its own converted value here and does not take the map's fuel_value of 2.
  EXPECT_EQ(pickups[1]["value"], 1);  // a can without a value holds 4 steps
  EXPECT_EQ(pickups[2]["value"], 3);
  EXPECT_EQ(pickups[3]["value"], 9);  // not fuel: left alone
}

TEST(SessionConstruction, StartingValues) {
  struct Case {
    const char* name;
    // A null marks a key to be removed from the strip, which is how the cases for absent keys are
    // written.
    Json extra;
    int64_t fuel;
    int lives;
    double seconds;
    int orders;
  };
  // Nine cells from column 0 to 8. Without initial_fuel they give 9 units: 9 gallons as they
  // stand, or 3 when the unit is steps.
  const Json nine_cells = cells_json(row_cells(0, 0, 8));
  // Lives are held between 1 and 3, negative fuel becomes 0, a missing clock means 35 s, time
  // attack keeps 65 % of the clock and OneShot allows one order. An absent fuel unit is read as
  // steps.
  const Case cases[] = {
      {"steps, default fuel from the route",
       {{"fuel_unit", "legacy_steps"}, {"route", nine_cells}},
       3,
       3,
       60.0,
       3},
      {"unit absent counts steps", {{"fuel_unit", nullptr}, {"route", nine_cells}}, 3, 3, 60.0, 3},
      {"gallons, default fuel from the route", {{"route", nine_cells}}, 9, 3, 60.0, 3},
      {"too many lives", {{"lives", 7}}, 10, 3, 60.0, 3},
      {"no lives", {{"lives", 0}}, 10, 1, 60.0, 3},
      {"two lives", {{"lives", 2}}, 10, 2, 60.0, 3},
      {"negative fuel", {{"initial_fuel", -3}}, 0, 3, 60.0, 3},
      {"default clock", {{"seconds", nullptr}}, 10, 3, 35.0, 3},
      {"time attack", {{"game_mode", "time_attack"}}, 10, 3, 60.0 * 0.65, 3},
      {"oneshot", {{"game_mode", "oneshot"}}, 10, 3, 60.0, 1},
  };
  for (const Case& c : cases) {
    Json level = strip_level(9, c.extra);
    // The loop walks the case's own object while erasing from the level, so its iterators stay
    // valid.
    for (auto it = c.extra.begin(); it != c.extra.end(); ++it) {
      if (it.value().is_null()) level.erase(it.key());
    }
    // The strip brings its own initial_fuel, and the default from the route is used only when that
    // key is missing.
    if (c.extra.contains("route")) level.erase("initial_fuel");
    VelmorSession s(level);
    EXPECT_EQ(s.fuel(), c.fuel) << c.name;
    EXPECT_EQ(s.lives(), c.lives) << c.name;
    EXPECT_DOUBLE_EQ(s.seconds_left(), c.seconds) << c.name;
    EXPECT_EQ(s.orders_left(), c.orders) << c.name;
    EXPECT_EQ(s.phase(), SessionPhase::PREVIEW) << c.name;
    EXPECT_EQ(s.position(), (GridCell{0, 0})) << c.name;
    EXPECT_EQ(s.history(), (std::vector<GridCell>{GridCell{0, 0}})) << c.name;
  }
}

// The total counts by kind alone: a collectible without a cell and an extra_run outside the
// four-cell strip both count, the fuel can does not.
TEST(SessionConstruction, CountsScoreItemsWherever) {
  Json level = strip_level(
      4, {{"pickups", Json::array({pickup({0, 1}, "coins"), Json{{"kind", "collectible"}},
                                   pickup({9, 9}, "extra_run"), pickup({0, 2}, "fuel")})}});
  EXPECT_EQ(VelmorSession(level).collectible_total(), 3);
}

// One bad entry discards the whole list: [1, 2] followed by a string yields the defaults, not the
// one good window.
TEST(SessionConstruction, DeliveryWindowsAreValidatedWhole) {
  const Json defaults = Json::parse("[[50, 75], [100, 150]]");
  struct Case {
    const char* given;
    const char* kept;  // nullptr: the defaults
  };
  // Windows may touch, as 10 and 10 do, but not overlap, be empty or start below 0. Fractions are
  // cut off, so 10.7 becomes 10.
  const Case cases[] = {
      {"[[50, 75], [70, 90]]", nullptr},  // overlapping
      {"[[0, 100001]]", nullptr},
      {"[[0, 10], [10, 20]]", "[[0, 10], [10, 20]]"},
      {"[]", nullptr},
      {"[[5]]", nullptr},
      {"[[10, 10]]", nullptr},
      {"[[-1, 10]]", nullptr},
      {"[[10.7, 20.2]]", "[[10, 20]]"},
      {"[[1, 2], \"x\"]", nullptr},
      {"\"soon\"", nullptr},
  };
  for (const Case& c : cases) {
    Json level = strip_level(
        4, {{"game_mode", "delivery_window"}, {"delivery_windows_ticks", Json::parse(c.given)}});
    VelmorSession s(level);
    EXPECT_EQ(s.level()["delivery_windows_ticks"], c.kept ? Json::parse(c.kept) : defaults)
        << c.given;
  }
  // Outside the mode the record keeps what it had.
  Json classic = strip_level(4, {{"delivery_windows_ticks", Json::parse("[[5]]")}});
  // The temporary session lives until the end of the full expression, long enough for the
  // comparison to use its record.
  EXPECT_EQ(VelmorSession(classic).level()["delivery_windows_ticks"], Json::parse("[[5]]"));
}

// Sessions on one shared level share its record and traffic until one must change the record;
// each plays exactly as a session on its own copy would.
TEST(SessionConstruction, SessionsOnASharedLevel) {
  // One vehicle path on row 1, beside the row the van drives along.
  Json traffic = {{"traffic", Json::parse("[[[1, 0], [1, 3]]]")}};
  // Fuel in legacy steps must be converted, which forces a session to change its record.
  Json counted = strip_level(4, traffic, 2);
  counted["fuel_unit"] = "legacy_steps";
  counted["initial_fuel"] = 10;
  Json window = strip_level(4, traffic, 2);
  window["game_mode"] = "delivery_window";
  // Overlapping windows get replaced by the defaults, the second reason for a session to need a
  // record of its own.
  window["delivery_windows_ticks"] = Json::parse("[[50, 75], [70, 90]]");
  const Json records[] = {strip_level(4, traffic, 2), counted, window};
  for (const Json& record : records) {
    const SessionLevel shared(record);
    VelmorSession a(shared);
    VelmorSession b(shared);
    VelmorSession own(record);
    // Addresses are compared, not contents: a session that needs no change reads the shared record
    // itself, any other holds a copy.
    const bool changes_its_record = &a.level() != &shared.record();
    EXPECT_EQ(changes_its_record, record != strip_level(4, traffic, 2)) << record.dump();
    EXPECT_EQ(shared.record(), record);  // never written through
    EXPECT_EQ(a.level(), own.level());
    // The traffic stays one shared object even for the records that each session has to copy.
    EXPECT_EQ(&a.traffic(), &b.traffic());
    for (VelmorSession* s : {&a, &b, &own}) {
      s->begin_planning();
      order(*s, {E, E, E});
    }
    a.advance_sim(6);  // one session's play leaves the other untouched
    EXPECT_EQ(b.sim_tick(), 0);
    b.advance_sim(6);
    // Six ticks are one arrival plus half a step, so the comparison also covers a session in the
    // middle of an order.
    own.advance_sim(6);
    for (const VelmorSession* s : {&a, &b}) {
      EXPECT_EQ(s->position(), own.position());
      EXPECT_EQ(s->fuel(), own.fuel());
      EXPECT_EQ(s->traffic_states()[0].to_json(), own.traffic_states()[0].to_json());
    }
  }
}

// Without a route there is no start cell, hence the empty history and zero fuel. The attempt ends
// in the first tick with the time sentence, even though the level gives 60 seconds.
TEST(SessionConstruction, WithoutRouteLosesOnFirstTick) {
  Json level = {{"id", "empty"}, {"rows", 3}, {"cols", 3}, {"seconds", 60}};
  VelmorSession s(level);
  EXPECT_EQ(s.fuel(), 0);
  EXPECT_EQ(s.lives(), 3);
  EXPECT_TRUE(s.history().empty());
  s.begin_planning();
  s.advance_sim(1);
  EXPECT_EQ(s.phase(), SessionPhase::LOST);
  EXPECT_EQ(s.feedback(), "O tempo da entrega acabou.");
  EXPECT_EQ(s.sim_tick(), 1);

  // Economy mode does not run the clock, so the same level stays in planning.
  level["game_mode"] = "economy";
  VelmorSession economy(level);
  economy.begin_planning();
  economy.advance_sim(5);
  EXPECT_EQ(economy.phase(), SessionPhase::PLANNING);
}

TEST(SessionConstruction, TrafficFaultsGoToTheLog) {
  std::vector<std::string> lines;
  auto previous =
      log::set_sink([&](log::Level, const std::string& text) { lines.emplace_back(text); });
  // A path of a single cell, which the traffic setup reports as a fault.
  Json level = strip_level(4, {{"traffic", Json::array({Json::array({Json::array({0, 1})})})}});
  VelmorSession s(level);
  // The sink writes to a local vector, so the old one goes back before any ASSERT can return from
  // the test and leave a dangling reference behind.
  log::set_sink(previous);
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 tests for a prefix: the line must begin with the level's id.
  EXPECT_EQ(lines[0].rfind("test_strip: ", 0), 0u) << lines[0];
  // The faulty vehicle keeps its slot and is just inactive, so the other vehicles' indices do not
  // shift.
  EXPECT_EQ(s.traffic_states().size(), 1u);
  EXPECT_FALSE(s.traffic_states()[0].active);
}

// An imported record may hold absurd clocks; the whole-second roundings saturate instead of
// overflowing (the sanitizer build traps on the overflow).
TEST(SessionConstruction, HugeClocksSaturate) {
  // Both signs are tried because each overflows at a different end of the integer range.
  for (double seconds : {1e300, -1e300}) {
    Json level = strip_level(4, {{"seconds", seconds}});
    // The campaign setup works out delivery windows for this level, one of the places where the
    // huge clock is rounded.
    Json pilot = VelmorSession::setup_campaign_mode(level, "delivery_window");
    ASSERT_TRUE(pilot["delivery_windows_ticks"].is_array()) << seconds;
    // Built from the plain level and not from the pilot record, so the star criteria meet the
    // absurd clock as well.
    VelmorSession s(level);
    Json stars = VelmorSession::evaluate_stars(&s);
    EXPECT_TRUE(stars["criteria"].is_array()) << seconds;
  }
}

TEST(SessionPlanning, BeginPlanningSentenceByMode) {
  struct Case {
    Json extra;
    const char* feedback;
  };
  // The window mode has two sentences, chosen by delivery_window_at_goal. Modes without a sentence
  // of their own get the general one with the item count, even when it is 0.
  const Case cases[] = {
      {{{"game_mode", "oneshot"}}, "Programe a entrega inteira. Você tem um único IR."},
      {{{"game_mode", "delivery_window"}, {"delivery_window_at_goal", true}},
       "A entrega só é registrada durante uma janela. Chegue a tempo ou aguarde a abertura."},
      {{{"game_mode", "delivery_window"}},
       "Planeje até B. A entrega só é registrada durante uma janela."},
      {{{"pickups", Json::array({pickup({0, 1}, "coins"), pickup({0, 2}, "collectible")})}},
       "Explore o mapa: colete 2 itens e chegue ao destino."},
      {{{"game_mode", "economy"}}, "Explore o mapa: colete 0 itens e chegue ao destino."},
  };
  for (const Case& c : cases) {
    VelmorSession s(strip_level(4, c.extra));
    NotificationLog log(s);
    EXPECT_EQ(s.feedback(), "Prepare sua estratégia.");
    s.begin_planning();
    EXPECT_EQ(s.phase(), SessionPhase::PLANNING);
    EXPECT_EQ(s.feedback(), c.feedback);
    s.enqueue(E);
    // Outside the preview the call is ignored; otherwise it would overwrite the queue sentence
    // checked next.
    s.begin_planning();  // a second call changes nothing
    EXPECT_EQ(s.feedback(), "1 movimento(s) na fila.");
    // One notification from the first begin_planning and one from the arrow.
    EXPECT_EQ(log.count("changed"), 2);
  }
}

TEST(SessionPlanning, RefusedArrowsChangeNothingSilently) {
  struct Case {
    const char* name;
    GridCell direction;
  };
  // An arrow must move exactly one cell along one axis; everything else is dropped without a
  // sentence or a notification.
  const Case cases[] = {
      {"diagonal", {1, 1}}, {"two cells", {0, 2}}, {"none", {0, 0}}, {"far", {-3, 0}}};
  VelmorSession s(strip_level(4));
  s.begin_planning();
  NotificationLog log(s);
  for (const Case& c : cases) {
    s.enqueue(c.direction);
    EXPECT_TRUE(s.queue().empty()) << c.name;
  }
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(s.feedback(), "Explore o mapa: colete 0 itens e chegue ao destino.");

  // Before planning, and while paused.
  VelmorSession preview(strip_level(4));
  preview.enqueue(E);
  EXPECT_TRUE(preview.queue().empty());
  s.set_paused(true);
  // Pausing sends a notification of its own, which must go before the silence of the refused
  // inputs can be checked.
  log.entries.clear();
  s.enqueue(E);
  EXPECT_TRUE(s.queue().empty());
  // The refusal is silent while paused, whereas an empty queue during normal planning produces a
  // sentence.
  EXPECT_FALSE(s.execute_order());
  EXPECT_TRUE(log.entries.empty());
}

TEST(SessionPlanning, QueueHoldsAtMost512Arrows) {
  VelmorSession s(strip_level(4));
  s.begin_planning();
  // Arrows are not checked against the map when queued: the very first W already points off the
  // strip. The last index, 511, is odd and so queues E.
  for (int i = 0; i < 512; ++i) s.enqueue(i % 2 ? E : W);
  ASSERT_EQ(s.queue().size(), 512u);
  EXPECT_EQ(s.feedback(), "512 movimento(s) na fila.");
  NotificationLog log(s);
  s.enqueue(E);
  EXPECT_EQ(s.queue().size(), 512u);
  EXPECT_EQ(s.queue().back(), E);  // the 512th arrow, not the refused one
  EXPECT_EQ(s.feedback(), "512 movimento(s) na fila.");
  EXPECT_TRUE(log.entries.empty());
  // Taking one arrow back frees a slot, so the limit applies to the current length and not to the
  // number of arrows ever queued.
  s.undo();
  s.enqueue(S);
  EXPECT_EQ(s.queue().size(), 512u);
  EXPECT_EQ(s.queue().back(), S);
}

TEST(SessionPlanning, UndoAndClear) {
  VelmorSession s(strip_level(4));
  NotificationLog log(s);
  s.undo();
  s.clear_queue();  // before planning: nothing
  EXPECT_TRUE(log.entries.empty());
  s.begin_planning();
  s.enqueue(E);
  s.enqueue(S);
  s.enqueue(W);
  s.set_paused(true);  // undo and clear are still accepted while paused
  // Drops the entries of the inputs above, the pause included, so the final comparison sees just
  // undo and clear.
  log.entries.clear();
  s.undo();
  EXPECT_EQ(s.queue(), (std::vector<GridCell>{E, S}));
  EXPECT_EQ(s.feedback(), "2 movimento(s) na fila.");
  s.clear_queue();
  EXPECT_TRUE(s.queue().empty());
  EXPECT_EQ(s.feedback(), "2 movimento(s) na fila.");  // clearing keeps the sentence
  s.clear_queue();                                     // notifies even when already empty
  s.undo();                                            // nothing to undo: silent
  // The three entries are the first undo and both clears.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"changed", "changed", "changed"}));
}

TEST(SessionPlanning, RefusedOrders) {
  VelmorSession s(strip_level(4));
  EXPECT_FALSE(s.execute_order());  // preview
  s.begin_planning();
  NotificationLog log(s);
  // An empty queue is refused with a sentence and one notification, but it costs no order and the
  // phase stays.
  EXPECT_FALSE(s.execute_order());
  EXPECT_EQ(s.feedback(), "Escolha pelo menos uma seta antes de pressionar IR.");
  EXPECT_EQ(s.orders_left(), 3);
  EXPECT_EQ(s.phase(), SessionPhase::PLANNING);
  EXPECT_EQ(log.count("changed"), 1);
}

TEST(SessionPlanning, PauseOnlyWhilePlayable) {
  VelmorSession s(strip_level(4));
  NotificationLog log(s);
  // Nothing can be paused in the preview; the request is ignored without a notification.
  s.set_paused(true);
  EXPECT_FALSE(s.paused());
  EXPECT_TRUE(log.entries.empty());
  s.begin_planning();
  s.set_paused(true);
  EXPECT_TRUE(s.paused());
  // Pausing must stop both ways of moving time: whole ticks through advance_sim and seconds
  // through tick.
  s.advance_sim(5);
  s.tick(1.0);
  EXPECT_EQ(s.sim_tick(), 0);
  s.set_paused(false);
  s.advance_sim(5);
  EXPECT_EQ(s.sim_tick(), 5);
}

TEST(SessionOrder, StepTimingFromTheLaunchTick) {
  VelmorSession s(strip_level(6));
  s.begin_planning();
  // Launching at tick 3 and not at 0 shows that steps are timed from the launch, not from
  // multiples of four on the global tick.
  s.advance_sim(3);
  // 0.1 s is less than one tick of 0.12 s, so it is merely stored. If the launch kept it, the
  // traffic fraction below would not be 0.
  s.tick(0.1);  // fed time not yet run is dropped by the launch
  ASSERT_TRUE(order(s, {E, E}));
  EXPECT_EQ(s.phase(), SessionPhase::DRIVING);
  EXPECT_EQ(s.feedback(), "A van está em movimento…");
  EXPECT_EQ(s.orders_left(), 2);
  EXPECT_DOUBLE_EQ(s.traffic_fraction(), 0.0);
  // While a step is under way the target is the next cell, although the position changes only on
  // arrival.
  EXPECT_EQ(s.visual_target(), (GridCell{0, 1}));
  EXPECT_EQ(s.active_direction(), E);
  std::vector<GridCell> positions;
  for (int i = 0; i < 8; ++i) {
    s.advance_sim(1);
    positions.push_back(s.position());
  }
  // Launched at tick 3: the first arrival is in tick 7, the second in tick 11.
  const std::vector<GridCell> expected = {{0, 0}, {0, 0}, {0, 0}, {0, 1},
                                          {0, 1}, {0, 1}, {0, 1}, {0, 2}};
  EXPECT_EQ(positions, expected);
  EXPECT_EQ(s.sim_tick(), 11);
  // The order ends in the same tick as its last arrival, without an idle tick between.
  EXPECT_EQ(s.phase(), SessionPhase::PLANNING);
  EXPECT_EQ(s.feedback(), "Boa condução. Colete itens e gerencie os galões.");
  EXPECT_EQ(s.history().size(), 3u);
  EXPECT_EQ(s.heading(), E);
  // Two of the four steps that make up a gallon have been used.
  EXPECT_EQ(s.fuel_steps_used(), 2);
}

TEST(SessionOrder, MovementProgressFollowsFedTime) {
  VelmorSession s(strip_level(6));
  s.begin_planning();
  EXPECT_DOUBLE_EQ(s.movement_progress(), 0.0);
  ASSERT_TRUE(order(s, {E}));
  // Two whole ticks and half of a third: 2.5 of the 4 ticks in a step, or 0.625.
  s.tick(0.12 * 2 + 0.06);
  EXPECT_NEAR(s.movement_progress(), 2.5 / 4.0, 1e-9);
  EXPECT_NEAR(s.traffic_fraction(), 0.5, 1e-9);
  s.set_paused(true);
  // A pause drops the drawn progress to 0 and puts the target back on the van's cell, so both must
  // be read together.
  EXPECT_DOUBLE_EQ(s.movement_progress(), 0.0);
  EXPECT_EQ(s.visual_target(), s.position());
}

// The limit is set while one order runs, caps the queue of the next and is used up when that order
// launches.
TEST(SessionOrder, MoveLimitCapsTheNextOrderOnly) {
  Json level = strip_level(8, {{"pickups", Json::array({pickup({0, 1}, "move_limit", 2)})}});
  VelmorSession s(level);
  s.begin_planning();
  ASSERT_TRUE(order(s, {E}));
  drive_out(s);
  EXPECT_EQ(s.next_order_limit(), 2);
  s.enqueue(E);
  s.enqueue(E);
  s.enqueue(E);
  // The third arrow is refused as it is queued; nothing is cut off at the launch.
  EXPECT_EQ(s.queue().size(), 2u);
  ASSERT_TRUE(s.execute_order());
  // -1 stands for no limit.
  EXPECT_EQ(s.next_order_limit(), -1);
  drive_out(s);
  for (int i = 0; i < 3; ++i) s.enqueue(E);
  EXPECT_EQ(s.queue().size(), 3u);
}

TEST(SessionClock, RunsOutOnTheTickOfRepeatedSubtraction) {
  struct Case {
    double seconds;
    int64_t last_tick;
  };
  // The tick cannot be found by division. 24 / 0.12 gives 200 and fits, but 12 / 0.12 gives 100
  // while the loss comes at 101: subtracting 0.12 over and over leaves a tiny positive rest after
  // 100 ticks.
  const Case cases[] = {{24, 200}, {35, 292}, {12, 101}, {60, 501}};
  for (const Case& c : cases) {
    VelmorSession s(strip_level(4, {{"seconds", c.seconds}}));
    s.begin_planning();
    s.advance_sim(c.last_tick - 1);
    EXPECT_EQ(s.phase(), SessionPhase::PLANNING) << c.seconds;
    // Five ticks are asked for but just one runs; the tick count stops where the attempt ended.
    s.advance_sim(5);
    EXPECT_EQ(s.phase(), SessionPhase::LOST) << c.seconds;
    EXPECT_EQ(s.sim_tick(), c.last_tick) << c.seconds;
    EXPECT_EQ(s.feedback(), "O tempo da entrega acabou.");
    EXPECT_DOUBLE_EQ(s.seconds_left(), 0.0);
  }
}

TEST(SessionClock, LongFrameRunsAtMostAThousandTicks) {
  VelmorSession s(strip_level(4, {{"game_mode", "economy"}}));
  s.tick(5.0);  // preview: nothing accumulates
  EXPECT_EQ(s.sim_tick(), 0);
  s.begin_planning();
  // 200 s would be 1666 ticks, so the limit of 1000 per call applies.
  s.tick(200.0);
  EXPECT_EQ(s.sim_tick(), 1000);
  s.tick(0.0);  // the rest of the long frame was dropped
  EXPECT_EQ(s.sim_tick(), 1000);
  s.tick(0.12);
  EXPECT_EQ(s.sim_tick(), 1001);
  // A sum of many 0.12 feeds can fall a hair short of a whole tick, yet each feed must still run
  // one.
  for (int i = 0; i < 25; ++i) s.tick(0.12);
  EXPECT_EQ(s.sim_tick(), 1026);             // repeated feeding loses no tick to rounding
  EXPECT_DOUBLE_EQ(s.seconds_left(), 60.0);  // economy: the clock never runs
}

TEST(SessionClock, PeriodicNotificationEveryFifthOfASecond) {
  // Economy mode keeps the clock from ending the session or adding notifications to the count.
  VelmorSession s(strip_level(4, {{"game_mode", "economy"}}));
  s.begin_planning();
  NotificationLog log(s);
  s.tick(0.1);
  EXPECT_EQ(log.count("changed"), 0);
  s.tick(0.1);
  EXPECT_EQ(log.count("changed"), 1);
  // Counting starts again after each notification, so 0.05 s more is not enough for the next.
  s.tick(0.05);
  EXPECT_EQ(log.count("changed"), 1);
  s.advance_sim(10);  // runs ticks but sends no periodic notification
  EXPECT_EQ(log.count("changed"), 1);
}

TEST(SessionClock, FinishedIsAlwaysTheLastNotification) {
  // The clock runs out inside a fed frame long enough to reach the periodic notification.
  VelmorSession timed(strip_level(4, {{"seconds", 0.3}}));
  timed.begin_planning();
  NotificationLog timed_log(timed);
  // The frame passes 0.2 s, yet no periodic notification may follow the loss. The second frame
  // adds nothing, as the session is over.
  timed.tick(1.0);
  timed.tick(1.0);
  ASSERT_EQ(timed.phase(), SessionPhase::LOST);
  EXPECT_EQ(timed_log.entries, (std::vector<std::string>{"changed", "lost"}));
  EXPECT_EQ(timed_log.reasons, std::vector<std::string>{"O tempo da entrega acabou."});

  // The first step of an order ends the attempt at once (no fuel).
  VelmorSession dry(strip_level(4, {{"initial_fuel", 0}}));
  dry.begin_planning();
  dry.enqueue(E);
  NotificationLog dry_log(dry);
  // The launch counts as accepted and returns true even though the attempt is lost within the same
  // call.
  EXPECT_TRUE(dry.execute_order());
  EXPECT_EQ(dry.phase(), SessionPhase::LOST);
  EXPECT_EQ(dry_log.entries, (std::vector<std::string>{"changed", "lost"}));
  EXPECT_EQ(dry_log.reasons, std::vector<std::string>{"Você ficou sem gasolina."});

  // Winning on an arrival, fed as frames.
  VelmorSession win(strip_level(2));
  win.begin_planning();
  NotificationLog win_log(win);
  ASSERT_TRUE(order(win, {E}));
  // Five seconds of frames, far more than the 0.48 s the step needs, so many frames arrive after
  // the win and must not notify again.
  for (int i = 0; i < 20; ++i) win.tick(0.25);
  ASSERT_EQ(win.phase(), SessionPhase::WON);
  EXPECT_EQ(win_log.entries.back(), "won");
  EXPECT_EQ(win_log.count("won"), 1);
  // The last change is announced before the win, so a listener has the final state when the result
  // arrives.
  EXPECT_EQ(win_log.entries[win_log.entries.size() - 2], "changed");
  EXPECT_EQ(win_log.reasons, std::vector<std::string>{"Entrega concluída!"});
  EXPECT_FALSE(win.paused());
}

}  // namespace
}  // namespace velmor
