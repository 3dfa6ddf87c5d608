// Events, the extra order, the official score with its merit breakdown, stars and mode set-up.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "session_test_maps.h"

namespace velmor {

// Reaches the fields the star criteria read, to set up states that play reaches only slowly.
struct SessionTestAccess {
  // Each accessor returns a reference into the session's own state, so a test assigns straight
  // through it. No session method runs on the way, so nothing is announced and no related field
  // follows the change.
  static SessionPhase& phase(VelmorSessionState& s) { return s._phase; }
  static int64_t& score(VelmorSessionState& s) { return s._score; }
  static int& collectibles_found(VelmorSessionState& s) { return s._collectibles_found; }
  static int64_t& fuel(VelmorSessionState& s) { return s._fuel; }
  static double& seconds_left(VelmorSessionState& s) { return s._seconds_left; }
  static int& orders_left(VelmorSessionState& s) { return s._orders_left; }
};

namespace {

using namespace velmor::testing;
using Set = SessionTestAccess;

// Nine pickups lie on cells 1 to 9 of an 11-cell strip, and nine moves collect them all while
// stopping one cell short of the destination. That makes exactly nine events, one more than the
// session keeps.
TEST(SessionEvents, KeepsTheLastEight) {
  Json pickups = Json::array();
  for (int c = 1; c <= 9; ++c) pickups.push_back(pickup({0, c}, "confete"));
  VelmorSession s(strip_level(11, {{"pickups", pickups}}));
  s.begin_planning();
  for (int i = 0; i < 9; ++i) s.enqueue(E);
  ASSERT_TRUE(s.execute_order());
  drive_out(s);
  std::vector<Json> all = s.events_since(0);
  ASSERT_EQ(all.size(), 8u);
  // Sequence numbers start at 1 and are not renumbered when an old event is dropped. With nine
  // events and room for eight, number 1 is gone and index 0 holds number 2.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]["sequence"], i + 2);
  // The argument is the last sequence already seen and is itself excluded: 7 yields events 8 and
  // 9, and 9 yields nothing.
  std::vector<Json> recent = s.events_since(7);
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0]["sequence"], 8);
  EXPECT_TRUE(s.events_since(9).empty());

  const Json& last = all.back();
  EXPECT_EQ(last["type"], "pickup");
  EXPECT_EQ(last["kind"], "confete");
  // A cell takes four ticks to cross, so the ninth pickup falls on tick 9 × 4 = 36. Other expected
  // ticks in these tests build on the same pace.
  EXPECT_EQ(last["tick"], 36);
  EXPECT_EQ(last["position"], Json::array({0, 9}));
  EXPECT_EQ(last["lives"], 3);
  EXPECT_EQ(last["fuel"], 8);
  EXPECT_EQ(last["score"], 0);
  EXPECT_EQ(last["orders_left"], 2);
  // The counter runs over all events recorded, not over the eight still held.
  EXPECT_EQ(s.event_sequence(), 9);
}

// Checks which pickup message is reported once the van has hit something. The message appears only
// when the pickup came at most four ticks before the impact; with no impact, or with only a hazard
// such as a hole before it, the result is empty.
TEST(SessionEvents, PickupBeforeImpact) {
  const std::string can = "Bombona coletada · +1 galão(ões), mais 4 movimentos cada.";
  struct Case {
    const char* name;
    Json pickups;
    // Each inner list is one order. Splitting the same moves over two orders changes the timing,
    // which is what separates the first two cases.
    std::vector<std::vector<GridCell>> orders;
    std::string expected;
  };
  // A move north from the strip counts as an impact without needing an obstacle. In the first case
  // the can is taken at tick 4 and the barricade met at tick 8, a gap of four, so the can is
  // reported. An impact absorbed by a shield counts too.
  const Case cases[] = {
      {"barricade four ticks after the can",
       Json::array({pickup({0, 1}, "fuel", 1), pickup({0, 2}, "barricade")}),
       {{E, E}},
       can},
      {"barricade five ticks after the can",
       Json::array({pickup({0, 1}, "fuel", 1), pickup({0, 2}, "barricade")}),
       {{E}, {E}},
       ""},
      {"crash in the tick of the can", Json::array({pickup({0, 1}, "fuel", 1)}), {{E, N}}, can},
      {"shield block after the can",
       Json::array({pickup({0, 1}, "shield"), pickup({0, 2}, "fuel", 1)}),
       {{E, E, N}},
       can},
      {"no impact", Json::array({pickup({0, 1}, "fuel", 1), pickup({0, 2}, "hole")}), {{E, E}}, ""},
      {"a hazard before the impact",
       Json::array({pickup({0, 1}, "hole"), pickup({0, 2}, "barricade")}),
       {{E, E, E}},
       ""},
      {"an impact alone", Json::array(), {{N}}, ""},
  };
  for (const Case& c : cases) {
    VelmorSession s(strip_level(6, {{"pickups", c.pickups}}));
    s.begin_planning();
    for (const auto& arrows : c.orders) {
      for (GridCell a : arrows) s.enqueue(a);
      ASSERT_TRUE(s.execute_order()) << c.name;
      drive_out(s);
      // This idle tick sets the gap in the two-order case: the can is taken at tick 4, the next
      // order starts at tick 5 and meets the barricade at tick 9. Five ticks is one too many.
      s.advance_sim(1);
    }
    EXPECT_EQ(s.pickup_before_impact(), c.expected) << c.name;
  }
}

// Strip of 6 cells; 1000 points split over the score items at (0,1) and (0,3).
struct Attempt {
  // The session must be declared before the log, because members are built in declaration order
  // and the log attaches to it. Planning begins last, so both listeners already hear whatever it
  // announces.
  explicit Attempt(Json extra = Json::object(), bool allow = true)
      : session(make(extra), allow), log(session) {
    // The handler captures this, so an Attempt has to stay where it was constructed; a copy or
    // move would leave the handler writing to the old object.
    purchase = session.ir_continue_purchased.connect([this](int64_t at) { bought.push_back(at); });
    session.begin_planning();
  }
  static Json make(const Json& extra) {
    Json level = strip_level(
        6, {{"pickups", Json::array({pickup({0, 1}, "collectible"), pickup({0, 3}, "coins")})}});
    // Keys in extra replace those of the base level whole: giving "pickups" removes both score
    // items instead of adding to them. A case written as {} holds a null Json, which iterates zero
    // times and leaves the level as it is.
    for (auto it = extra.begin(); it != extra.end(); ++it) level[it.key()] = it.value();
    return level;
  }
  // Uses up the three orders without reaching the destination.
  void spend_orders() {
    // The van goes to (0,1), back to (0,0) and to (0,1) again. It therefore collects the first
    // score item once, half of the level's points, and ends well short of (0,5).
    for (GridCell a : {E, W, E}) {
      order(session, {a});
      drive_out(session);
    }
  }
  VelmorSession session;
  NotificationLog log;
  Connection purchase;
  std::vector<int64_t> bought;
};

// The extra order costs 150 points. Only one of the two score items has been collected when the
// orders run out, so an initial score of 300 gives exactly 150 and 298 gives 149, one too few.
TEST(SessionExtraOrder, OfferedOnlyWhenAllowedAndAffordable) {
  struct Case {
    const char* name;
    Json extra;
    bool allow;
    std::string phase;
  };
  const Case cases[] = {
      {"150 points", {{"initial_score", 300}}, true, "ir_continue"},
      {"149 points", {{"initial_score", 298}}, true, "lost"},
      {"not allowed", {}, false, "lost"},
      {"oneshot", {{"game_mode", "oneshot"}}, true, "lost"},
      {"other mode", {{"game_mode", "economy"}}, true, "lost"},
      {"delivery window", {{"game_mode", "delivery_window"}}, true, "ir_continue"},
  };
  for (const Case& c : cases) {
    Attempt a(c.extra, c.allow);
    // A one-shot attempt ends with its first order, so spend_orders, which places three, does not
    // fit it. One move that misses the destination is enough to lose.
    if (json::get_text(c.extra, "game_mode") == "oneshot") {
      order(a.session, {E});
      drive_out(a.session);
    } else {
      a.spend_orders();
    }
    EXPECT_EQ(phase_name(a.session.phase()), c.phase) << c.name;
    if (c.phase == "lost") {
      const std::string reason =
          json::get_text(c.extra, "game_mode") == "oneshot"
              ? "A fila terminou antes da entrega. Programe o trajeto inteiro em um único IR."
              : "As ordens IR terminaram antes da entrega.";
      EXPECT_EQ(a.log.reasons, std::vector<std::string>{reason}) << c.name;
    } else {
      EXPECT_EQ(a.session.feedback(), "IR_CONTINUE_TITLE") << c.name;
      // The offer does not count as a loss: the last notification is a plain state change, and the
      // reason for losing is announced only if the offer is declined.
      EXPECT_EQ(a.log.entries.back(), "changed") << c.name;
    }
  }
}

TEST(SessionExtraOrder, AcceptedOnce) {
  Attempt a(Json{{"initial_score", 300}});
  a.spend_orders();
  ASSERT_EQ(a.session.phase(), SessionPhase::IR_CONTINUE);
  // The tick is kept because the purchase signal must later carry the same one, time being frozen
  // between the offer and the answer.
  const int64_t offered_at = a.session.sim_tick();

  // Time stands still and planning is refused during the offer.
  a.session.tick(5.0);
  a.session.advance_sim(10);
  a.session.enqueue(E);
  EXPECT_EQ(a.session.sim_tick(), offered_at);
  EXPECT_TRUE(a.session.queue().empty());

  a.session.resolve_ir_continue(true);
  EXPECT_EQ(a.session.phase(), SessionPhase::PLANNING);
  // The 150 points collected pay the price of 150 exactly, which shows that a score may be spent
  // down to zero.
  EXPECT_EQ(a.session.score(), 0);
  EXPECT_EQ(a.session.orders_left(), 1);
  EXPECT_TRUE(a.session.used_ir_continue());
  EXPECT_EQ(a.session.feedback(), "IR_CONTINUE_RESUMED");
  EXPECT_EQ(a.session.last_event_type(), "continue");
  EXPECT_EQ(a.session.last_event_kind(), "points");
  EXPECT_EQ(a.session.last_event_message(), "IR_CONTINUE_RESUMED");
  EXPECT_EQ(a.bought, std::vector<int64_t>{offered_at});

  a.session.resolve_ir_continue(true);  // no offer: nothing happens
  EXPECT_EQ(a.bought.size(), 1u);

  // The next time the orders run out, the attempt is lost.
  order(a.session, {W});
  drive_out(a.session);
  EXPECT_EQ(a.session.phase(), SessionPhase::LOST);
  EXPECT_EQ(a.log.reasons, std::vector<std::string>{"As ordens IR terminaram antes da entrega."});
}

TEST(SessionExtraOrder, Declined) {
  Attempt a;
  a.spend_orders();
  ASSERT_EQ(a.session.phase(), SessionPhase::IR_CONTINUE);
  // Declining costs nothing: the 500 points from the first item stay, and no purchase is
  // signalled.
  a.session.resolve_ir_continue(false);
  EXPECT_EQ(a.session.phase(), SessionPhase::LOST);
  EXPECT_EQ(a.session.score(), 500);
  EXPECT_EQ(a.log.reasons, std::vector<std::string>{"As ordens IR terminaram antes da entrega."});
  EXPECT_TRUE(a.bought.empty());
}

// The price is not won back. Of 1000 points, 500 are collected, 150 are paid, and the second item
// adds its 500, which gives 850.
TEST(SessionExtraOrder, ScoreCappedAfterThePurchase) {
  Attempt a;
  a.spend_orders();
  a.session.resolve_ir_continue(true);
  EXPECT_EQ(a.session.score(), 350);
  order(a.session, {E, E});
  // Eight ticks are exactly two cells, from (0,1) to (0,3). Stopping there keeps the item pickup
  // as the last event when it is read.
  a.session.advance_sim(8);
  EXPECT_EQ(a.session.last_event_message(), "Item 2/2 · +500 pontos.");
  EXPECT_EQ(a.session.score(), 850);
}

// The third order ends on the checkpoint at (0,2), so the reason for losing names the stop
// reached, B, and the next one, C, in place of the general text about orders.
TEST(SessionExtraOrder, AtACheckpoint) {
  Attempt a(Json{{"checkpoints", Json::array({Json::array({0, 2})})}});
  order(a.session, {E});
  drive_out(a.session);
  order(a.session, {W});
  drive_out(a.session);
  order(a.session, {E, E});
  drive_out(a.session);
  ASSERT_EQ(a.session.phase(), SessionPhase::IR_CONTINUE);
  a.session.resolve_ir_continue(false);
  EXPECT_EQ(a.log.reasons,
            std::vector<std::string>{"Você chegou ao ponto B sem uma ordem para continuar até C."});
}

TEST(SessionExtraOrder, AtADeliveryStopTheVanResumesThere) {
  // The single pickup replaces the two default ones, so the item at (0,1) carries all 1000 points
  // and the extra order is affordable.
  Attempt a(Json{{"game_mode", "delivery_window"},
                 {"checkpoints", Json::array({Json::array({0, 3})})},
                 {"pickups", Json::array({pickup({0, 1}, "collectible")})},
                 {"delivery_windows_ticks", Json::parse("[[50, 75], [100, 150]]")}});
  // Three one-cell orders bring the van to the stop long before the first window opens at tick 50.
  // The offer thus interrupts a wait for delivery, which must be restored on resuming.
  for (int i = 0; i < 3; ++i) {
    order(a.session, {E});
    drive_out(a.session);
  }
  ASSERT_EQ(a.session.phase(), SessionPhase::IR_CONTINUE);
  EXPECT_EQ(a.session.position(), (GridCell{0, 3}));
  a.session.resolve_ir_continue(true);
  EXPECT_TRUE(a.session.awaiting_delivery());
  EXPECT_EQ(a.session.feedback(),
            "B está fechado. Prepare a próxima ordem enquanto a van aguarda.");
  // The wait is computed from the current tick, so it ends on tick 50 however many ticks the three
  // orders took. The first tick of a window already counts as open.
  a.session.advance_sim(50 - a.session.sim_tick());
  EXPECT_EQ(a.session.feedback(), "Entrega em B registrada na janela 1. Siga para C.");
  order(a.session, {E, E});
  drive_out(a.session);
  ASSERT_EQ(a.session.phase(), SessionPhase::WON);
  Json summary = a.session.score_summary();
  EXPECT_EQ(summary["timing"], 175);
  EXPECT_EQ(summary["orders"], 0);  // four orders, the extra one included
  // The base is the score after the purchase: 1000 less 150.
  EXPECT_EQ(summary["base"], 850);
}

// A route of 10 steps along row 0 with one score item worth 1000 points.
Json merit_level(const std::string& item = "collectible") {
  return strip_level(11, {{"seconds", 35}, {"pickups", Json::array({pickup({0, 5}, item)})}});
}

// Lets the given number of planning ticks pass, then drives the whole route in a single order. The
// two expectations inside make each caller also check that the attempt was won and that the
// official score equals the summary's total.
Json won_summary(const Json& level, bool pace, int planning = 20) {
  VelmorSession s(level);
  s.set_campaign_pace_enabled(pace);
  s.begin_planning();
  s.advance_sim(planning);
  for (int i = 0; i < 10; ++i) s.enqueue(E);
  s.execute_order();
  drive_out(s);
  EXPECT_EQ(s.phase(), SessionPhase::WON);
  // The default of -1 makes a summary without a total fail here, because the official score of
  // these attempts is not negative.
  EXPECT_EQ(s.official_score(), s.score_summary().value("total", int64_t{-1}));
  return s.score_summary();
}

TEST(SessionScore, MeritOfAWonAttempt) {
  Json summary = won_summary(merit_level(), false);
  // The first term is the raw score from the one item; the other four are merit and add up to 381.
  EXPECT_EQ(summary["total"], 1000 + 150 + 90 + 100 + 41);
  EXPECT_EQ(summary["planning_ticks"], 20);
  // With pace switched off the entry is absent, not zero, so a reader of the summary has to allow
  // for a missing key.
  EXPECT_FALSE(summary.contains("pace"));

  EXPECT_EQ(won_summary(merit_level("coins"), false)["items"], 200);

  // Pace: a budget of 292 ticks for 35 s; 40 ticks from the first order to the win.
  Json paced = won_summary(merit_level(), true);
  EXPECT_EQ(paced["pace"], 25);
  EXPECT_EQ(paced["total"], 1381 + 25);
}

TEST(SessionScore, RawScoreUntilWon) {
  VelmorSession s(merit_level());
  s.begin_planning();
  EXPECT_EQ(s.score_summary(), Json::object());
  // Six moves pass the item at (0,5) and stop at (0,6), four cells before the destination. The
  // points are collected but the attempt is not won, so there is no merit to add.
  for (int i = 0; i < 6; ++i) s.enqueue(E);
  s.execute_order();
  drive_out(s);
  EXPECT_EQ(s.official_score(), 1000);
  EXPECT_EQ(s.score_summary(), Json::object());

  // A won attempt in a mode without a merit model keeps its raw score.
  Json level = merit_level();
  level["game_mode"] = "economy";
  VelmorSession economy(level);
  economy.begin_planning();
  for (int i = 0; i < 10; ++i) economy.enqueue(E);
  economy.execute_order();
  drive_out(economy);
  ASSERT_EQ(economy.phase(), SessionPhase::WON);
  EXPECT_EQ(economy.score_summary(), Json::object());
  EXPECT_EQ(economy.official_score(), 1000);
}

TEST(SessionScore, CountsOfTheAttempt) {
  // A barricade hit counts as a collision, an absorbed one does not; an oil slide adds two steps.
  Json pickups = Json::array({pickup({0, 1}, "barricade"), pickup({0, 2}, "shield"),
                              pickup({0, 3}, "barricade"), pickup({0, 4}, "oil"),
                              pickup({0, 5}, "collectible")});
  // The order of the cells matters: the first barricade is met before the shield is picked up and
  // the second one after it. One run therefore has both a collision that counts and one that is
  // absorbed.
  VelmorSession s(strip_level(11, {{"pickups", pickups}}));
  s.begin_planning();
  for (int i = 0; i < 11; ++i) s.enqueue(E);
  s.execute_order();
  drive_out(s);
  ASSERT_EQ(s.phase(), SessionPhase::WON);
  Json summary = s.score_summary();
  EXPECT_EQ(summary["safety"], 75);
  EXPECT_EQ(summary["route"], 84);
  EXPECT_EQ(summary["orders"], 90);
  EXPECT_EQ(summary["decision"], 60);
}

// Five cells take 20 ticks, and the window at the destination opens at tick 50. The 30 ticks in
// between are spent waiting, so pace is judged on the 20 ticks of driving.
TEST(SessionScore, PaceLeavesOutWindowWaits) {
  Json level = strip_level(6, {{"game_mode", "delivery_window"},
                               {"delivery_window_at_goal", true},
                               {"delivery_windows_ticks", Json::parse("[[50, 75]]")}});
  VelmorSession s(level);
  s.set_campaign_pace_enabled(true);
  s.begin_planning();
  order(s, {E, E, E, E, E});
  drive_out(s);
  // Arriving is not yet a win here, because the delivery needs its window. A hundred further ticks
  // are more than enough to pass tick 50.
  s.advance_sim(100);
  ASSERT_EQ(s.phase(), SessionPhase::WON);
  // Budget 500 ticks (unit 12); 50 ticks less the 30 spent waiting at the stop.
  EXPECT_EQ(s.score_summary()["pace"], 40);
}

// Three moves win the level with both gallons left, since a gallon lasts four moves. The score
// goal is 60% of 1000, and the remaining time is shown rounded to whole seconds.
TEST(SessionStars, CriteriaOfAnAttempt) {
  Json level = strip_level(4, {{"seconds", 35},
                               {"initial_fuel", 2},
                               {"pickups", Json::array({pickup({0, 1}, "collectible")})}});
  VelmorSession s(level);
  s.begin_planning();
  order(s, {E, E, E});
  drive_out(s);
  ASSERT_EQ(s.phase(), SessionPhase::WON);
  Json stars = VelmorSession::evaluate_stars(&s);
  const Json expected = Json::parse(R"([
    {"label": "Entrega concluída", "met": true, "detail": "Chegou ao destino"},
    {"label": "Sem perder vidas", "met": true, "detail": "3/3 vidas"},
    {"label": "Pontuação ≥ 60%", "met": true, "detail": "1000/600 pts"},
    {"label": "Todos os itens", "met": true, "detail": "1/1 itens"},
    {"label": "Sobra de recursos", "met": true, "detail": "2 gal · 34s"}])");
  EXPECT_EQ(stars["criteria"], expected);
  EXPECT_EQ(stars["stars"], 5);

  // Without a session the answer is a well-formed result with zero stars and an empty list.
  EXPECT_EQ(VelmorSession::evaluate_stars(nullptr), Json::parse(R"({"stars": 0, "criteria": []})"));
}

TEST(SessionStars, EachCriterion) {
  struct Case {
    const char* name;
    Json extra;
    std::function<void(VelmorSession&)> change;
    // Index into the criteria list: 0 delivery, 1 lives, 2 score, 3 items, 4 spare resources.
    int criterion;
    bool met;
    std::string detail;
    int stars;
  };
  auto none = [](VelmorSession&) {};
  // A failed criterion costs one star, but a lost attempt gets none even if the others are met.
  // Lives are measured against three, not the level's own number, so starting with two fails. The
  // score goal rounds up: 60% of 1001 is 600.6, hence 601. Time needs a fifth of 35 s: 7.0 passes
  // and 6.99 fails, though both read 7s. Economy asks for two gallons and one order left.
  const Case cases[] = {
      {"lost",
       {},
       [](VelmorSession& s) { Set::phase(s) = SessionPhase::LOST; },
       0,
       false,
       "Não chegou ao destino",
       0},
      {"two lives of two", {{"lives", 2}}, none, 1, false, "2/3 vidas", 4},
      {"score under the threshold",
       {{"initial_score", 999}},
       [](VelmorSession& s) { Set::score(s) = 599; },
       2,
       false,
       "599/600 pts",
       4},
      {"threshold rounds up",
       {{"initial_score", 1001}},
       [](VelmorSession& s) { Set::score(s) = 601; },
       2,
       true,
       "601/601 pts",
       5},
      {"an item missed",
       {},
       [](VelmorSession& s) { Set::collectibles_found(s) = 0; },
       3,
       false,
       "0/1 itens",
       4},
      {"no fuel", {}, [](VelmorSession& s) { Set::fuel(s) = 0; }, 4, false, "0 gal · 34s", 4},
      {"a fifth of the time",
       {},
       [](VelmorSession& s) { Set::seconds_left(s) = 7.0; },
       4,
       true,
       "2 gal · 7s",
       5},
      {"under a fifth of the time",
       {},
       [](VelmorSession& s) { Set::seconds_left(s) = 6.99; },
       4,
       false,
       "2 gal · 7s",
       4},
      {"time attack base",
       {{"game_mode", "time_attack"}},
       [](VelmorSession& s) { Set::seconds_left(s) = 4.6; },
       4,
       true,
       "2 gal · 5s",
       5},
      {"economy wants two gallons",
       {{"game_mode", "economy"}},
       [](VelmorSession& s) { Set::fuel(s) = 1; },
       4,
       false,
       "1 gal · 35s",
       4},
      {"economy wants an order",
       {{"game_mode", "economy"}},
       [](VelmorSession& s) { Set::orders_left(s) = 0; },
       4,
       false,
       "2 gal · 35s",
       4},
      {"economy", {{"game_mode", "economy"}}, none, 4, true, "2 gal · 35s", 5},
  };
  for (const Case& c : cases) {
    Json level = strip_level(4, {{"seconds", 35},
                                 {"initial_fuel", 2},
                                 {"pickups", Json::array({pickup({0, 1}, "collectible")})}});
    for (auto it = c.extra.begin(); it != c.extra.end(); ++it) level[it.key()] = it.value();
    VelmorSession s(level);
    s.begin_planning();
    order(s, {E, E, E});
    drive_out(s);
    ASSERT_EQ(s.phase(), SessionPhase::WON) << c.name;
    // The change comes after a normal win, so a case alters one fact and driving can no longer
    // overwrite it.
    c.change(s);
    Json stars = VelmorSession::evaluate_stars(&s);
    const Json& criterion = stars["criteria"][static_cast<size_t>(c.criterion)];
    EXPECT_EQ(criterion["met"], c.met) << c.name;
    EXPECT_EQ(criterion["detail"], c.detail) << c.name;
    EXPECT_EQ(stars["stars"], c.stars) << c.name;
  }
}

// Each full fifth of the target earns a star, rounded down: 999 of 1000 gives four. Any positive
// score earns at least one, so 1 and 199 both give one; zero or less gives none. Five is the
// ceiling, and a target of 0 gives five without a division.
TEST(SessionStars, ForScore) {
  struct Case {
    int64_t score, target;
    int stars;
  };
  const Case cases[] = {{600, 1000, 3}, {1, 1000, 1},   {5000, 1000, 5}, {0, 1000, 0},
                        {-5, 1000, 0},  {999, 1000, 4}, {1000, 1000, 5}, {10, 0, 5},
                        {199, 1000, 1}, {400, 1000, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(VelmorSession::stars_for_score(c.score, c.target), c.stars)
        << c.score << "/" << c.target;
  }
}

TEST(SessionModes, SetupForAMode) {
  struct Case {
    const char* name;
    Json record;
    const char* mode;
    Json windows;  // null: none written
    Json at_goal;  // null: none written
  };
  // The windows are shares of the time budget in ticks, rounded down: the first runs from 20% to
  // 42%, the second from 62% to the end. For 24 s, or 200 ticks, that is 40 to 84 and 124 to 200.
  // A record without seconds gets the same windows as 35 s. The destination has a window only if
  // the level has no checkpoints.
  const Case cases[] = {
      {"35 s",
       {{"id", "x"}, {"seconds", 35}},
       "delivery_window",
       Json::parse("[[58, 122], [181, 292]]"),
       true},
      {"24 s",
       {{"id", "x"}, {"seconds", 24}},
       "delivery_window",
       Json::parse("[[40, 84], [124, 200]]"),
       true},
      {"default seconds",
       {{"id", "x"}},
       "delivery_window",
       Json::parse("[[58, 122], [181, 292]]"),
       true},
      {"with a checkpoint",
       {{"id", "x"}, {"seconds", 35}, {"checkpoints", Json::array({Json::array({1, 1})})}},
       "delivery_window",
       Json::parse("[[58, 122], [181, 292]]"),
       false},
      {"very short",
       {{"id", "x"}, {"seconds", 0.5}},
       "delivery_window",
       Json::parse("[[1, 3], [4, 8]]"),
       true},
      {"classic", {{"id", "x"}, {"seconds", 35}}, "classic", nullptr, nullptr},
      {"oneshot", {{"id", "x"}}, "oneshot", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Json record = c.record;
    // Planted in each record to show that the slots are removed from the result.
    record["__campaign_slots"] = Json::object();
    Json out = VelmorSession::setup_campaign_mode(record, c.mode);
    EXPECT_FALSE(out.contains("__campaign_slots")) << c.name;
    EXPECT_EQ(out["game_mode"], c.mode) << c.name;
    // A missing key reads as null here, which is how the table marks modes that write no windows.
    EXPECT_EQ(out.value("delivery_windows_ticks", Json()), c.windows) << c.name;
    EXPECT_EQ(out.value("delivery_window_at_goal", Json()), c.at_goal) << c.name;
    EXPECT_TRUE(record.contains("__campaign_slots"));  // the given record is left alone
  }
}

// This map is recognised by its id and gets fixed settings. Its time and fuel are overwritten, and
// its windows are not the ones computed for 24 s, which would be 40 to 84 and 124 to 200. An item
// worth 0 points is appended after the existing pickups.
TEST(SessionModes, PilotDeliveryWindowMap) {
  Json record = {{"id", "cidade_correios_da_praca"},
                 {"seconds", 40},
                 {"initial_fuel", 9},
                 {"pickups", Json::array({pickup({2, 2}, "coins")})}};
  Json out = VelmorSession::setup_campaign_mode(record, "delivery_window");
  EXPECT_EQ(out["seconds"], 24.0);
  EXPECT_EQ(out["initial_fuel"], 4);
  EXPECT_EQ(out["delivery_windows_ticks"], Json::parse("[[50, 75], [100, 150]]"));
  EXPECT_FALSE(out.contains("delivery_window_at_goal"));
  EXPECT_EQ(out["pickups"], Json::parse(R"([{"at": [2, 2], "kind": "coins"},
                            {"at": [1, 1], "kind": "collectible", "value": 0}])"));
  record.erase("pickups");
  // Without a pickup list one is created, holding just the added item.
  EXPECT_EQ(VelmorSession::setup_campaign_mode(record, "delivery_window")["pickups"].size(), 1u);
  // Other modes leave the pilot map as it is.
  EXPECT_EQ(VelmorSession::setup_campaign_mode(record, "classic")["seconds"], 40);
}

// The results are indices into the campaign, in playing order. Without slots, one-shot and
// delivery window use fixed lists of ids and skip those that are absent; with slots, only maps
// that have one for the mode appear. Endless takes each map in campaign order either way.
TEST(SessionModes, MapIndicesForMode) {
  auto ids = [](std::vector<std::string> names) {
    Json out = Json::array();
    for (const auto& n : names) out.push_back(Json{{"id", n}});
    return out;
  };
  const Json plain = ids({"a", "cidade_rua_das_janelas", "biomas_estacao_da_lua",
                          "cidade_correios_da_praca", "cidade_mercado_dos_arcos"});
  const Json lacking = ids({"biomas_estacao_da_lua", "cidade_rua_das_janelas", "b"});
  Json slotted = ids({"m0", "m1", "m2", "m3", "m4"});
  auto slot = [](int chapter_order, int chapter_id, int order) {
    return Json{{"chapter_order", chapter_order}, {"chapter_id", chapter_id}, {"order", order}};
  };
  // Slots sort by chapter_order, then chapter_id, then order. For classic, m4 (1,2,7) comes before
  // m3 (1,5,1), m1 (1,5,3) and m0 (2,1,0), which gives 4, 3, 1, 0. The empty slot object of m2
  // keeps it out of the list.
  slotted[0]["__campaign_slots"] = {{"classic", slot(2, 1, 0)}};
  slotted[1]["__campaign_slots"] = {{"classic", slot(1, 5, 3)}, {"oneshot", slot(0, 9, 0)}};
  slotted[2]["__campaign_slots"] = Json::object();
  slotted[3]["__campaign_slots"] = {{"classic", slot(1, 5, 1)}};
  slotted[4]["__campaign_slots"] = {{"classic", slot(1, 2, 7)}};
  struct Case {
    const char* name;
    const Json& campaign;
    const char* mode;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"classic without slots", plain, "classic", {0, 1, 2, 3, 4}},
      {"oneshot without slots", plain, "oneshot", {1, 4, 2}},
      {"oneshot lacking a map", lacking, "oneshot", {1, 0}},
      {"delivery window without slots", plain, "delivery_window", {3}},
      {"delivery window lacking its map", lacking, "delivery_window", {}},
      {"endless", plain, "endless", {0, 1, 2, 3, 4}},
      {"slots, classic", slotted, "classic", {4, 3, 1, 0}},
      {"slots, oneshot", slotted, "oneshot", {1}},
      {"slots, delivery window", slotted, "delivery_window", {}},
      {"slots, endless", slotted, "endless", {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelmorSession::map_indices_for_mode(c.campaign, c.mode), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace velmor
