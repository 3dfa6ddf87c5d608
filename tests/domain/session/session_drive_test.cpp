// Driving: crashes into the board edge and walls, shields, OneShot impacts, fuel, detours,
// checkpoints, delivery windows and contacts with traffic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/game_session.h"
#include "session_test_maps.h"

namespace velmor {
namespace {

using namespace velmor::testing;

// A strip of 4 cells, 1000 points waiting at (0, 1), then `more` pickups.
Json crash_level(const std::string& mode, Json more = Json::array(), int lives = 3) {
  Json pickups = Json::array({pickup({0, 1}, "collectible")});
  for (const Json& p : more) pickups.push_back(p);
  return strip_level(4, {{"game_mode", mode},
                         {"pickups", pickups},
                         {"walls", Json::array({Json::array({0, 3})})},
                         {"lives", lives}});
}

// Every case collects 1000 points on the first E, then hits the edge or the wall at (0, 3). A
// crash costs a life and 180 points (1000 - 180 = 820); a shield keeps both and is spent instead.
// Either way the rest of the queue is dropped: in "edge, shielded" a driven last E would meet the
// wall with no shield left, yet no collision is expected. OneShot is lost even when the shield
// absorbs the impact, because its single order was interrupted.
TEST(SessionCrash, EdgeAndWallWithAndWithoutShields) {
  struct Case {
    const char* name;
    std::string mode;
    Json more;
    std::vector<GridCell> arrows;
    int lives_before;
    // expected
    std::string phase;
    int lives;
    int64_t score;
    int collisions;
    int shields;
    GridCell position;
    // For a wall this is the wall cell itself. At the edge it is the van's own cell, because a
    // target beyond the board is clamped back into it.
    GridCell impact;
    std::string feedback;
  };
  const Json shield = Json::array({pickup({0, 2}, "shield")});
  const Case cases[] = {
      {"edge",
       "classic",
       {},
       {E, N, E},
       3,
       "planning",
       2,
       820,
       1,
       0,
       {0, 1},
       {0, 1},
       "Colisão! A van bateu em fim da rua. Você perdeu uma vida · 2/3 vidas."},
      {"edge, shielded",
       "classic",
       shield,
       {E, E, S, E},
       3,
       "planning",
       3,
       1000,
       0,
       0,
       {0, 2},
       {0, 2},
       "O escudo absorveu o impacto (fim da rua)."},
      {"wall",
       "classic",
       {},
       {E, E, E, W},
       3,
       "planning",
       2,
       820,
       1,
       0,
       {0, 2},
       {0, 3},
       "Colisão! A van bateu em obstáculo. Você perdeu uma vida · 2/3 vidas."},
      {"wall, shielded",
       "classic",
       shield,
       {E, E, E},
       3,
       "planning",
       3,
       1000,
       0,
       0,
       {0, 2},
       {0, 3},
       "O escudo absorveu o impacto (obstáculo)."},
      {"last life",
       "classic",
       {},
       {E, W, W},
       1,
       "lost",
       0,
       820,
       1,
       0,
       {0, 0},
       {0, 0},
       "Van destruída: suas vidas acabaram após a colisão com fim da rua."},
      {"oneshot",
       "oneshot",
       {},
       {E, N},
       3,
       "lost",
       2,
       820,
       1,
       0,
       {0, 1},
       {0, 1},
       "Impacto com fim da rua interrompeu a única ordem do OneShot."},
      {"oneshot, shielded",
       "oneshot",
       shield,
       {E, E, N},
       3,
       "lost",
       3,
       1000,
       0,
       0,
       {0, 2},
       {0, 2},
       "Impacto com fim da rua interrompeu a única ordem do OneShot."},
  };
  for (const Case& c : cases) {
    VelmorSession s(crash_level(c.mode, c.more, c.lives_before));
    s.begin_planning();
    NotificationLog log(s);
    for (GridCell a : c.arrows) s.enqueue(a);
    ASSERT_TRUE(s.execute_order()) << c.name;
    drive_out(s);
    EXPECT_EQ(phase_name(s.phase()), c.phase) << c.name;
    EXPECT_EQ(s.lives(), c.lives) << c.name;
    EXPECT_EQ(s.score(), c.score) << c.name;
    EXPECT_EQ(s.collision_count(), c.collisions) << c.name;
    EXPECT_EQ(s.shield_charges(), c.shields) << c.name;
    EXPECT_EQ(s.position(), c.position) << c.name;
    EXPECT_TRUE(s.queue().empty()) << c.name;
    EXPECT_TRUE(s.active_direction().is_zero()) << c.name;
    EXPECT_EQ(s.feedback(), c.feedback) << c.name;
    // Crashes and absorbed impacts report their cell through different accessors. The else branch
    // relies on each case without a collision having exactly one shield block.
    if (c.collisions > 0) {
      EXPECT_EQ(s.collision_cell(), c.impact) << c.name;
      EXPECT_EQ(s.last_event_type(), "collision") << c.name;
    } else {
      EXPECT_EQ(s.shield_block_count(), 1) << c.name;
      EXPECT_EQ(s.shield_block_cell(), c.impact) << c.name;
      EXPECT_EQ(s.last_event_type(), "shield_block") << c.name;
    }
    if (c.phase == "lost") {
      EXPECT_EQ(log.entries.back(), "lost") << c.name;
    }
  }
}

TEST(SessionCrash, ImpactCellIsClampedIntoTheBoard) {
  // The route ends at (1, 0), out of the way of both orders. On the strip's own route along row 0,
  // reaching (0, 2) would complete the delivery and there would be no crash to examine.
  Json level = strip_level(3, {{"route", cells_json({{0, 0}, {1, 0}})}}, 2);
  VelmorSession s(level);
  s.begin_planning();
  ASSERT_TRUE(order(s, {E, E, E}));
  drive_out(s);
  EXPECT_EQ(s.collision_cell(), (GridCell{0, 2}));
  EXPECT_EQ(s.collision_kind(), "fim da rua");
  ASSERT_TRUE(order(s, {S, S}));
  drive_out(s);
  EXPECT_EQ(s.collision_cell(), (GridCell{1, 2}));
}

// A pass is good for one wall cell, not for a whole order: picked up at (0, 1), it is used on the
// wall at (0, 2) and nothing is left for the one at (0, 3).
TEST(SessionCrash, ObstaclePassDrivesIntoOneWall) {
  Json level = strip_level(5, {{"walls", Json::array({Json::array({0, 2}), Json::array({0, 3})})},
                               {"pickups", Json::array({pickup({0, 1}, "obstacle_pass")})}});
  VelmorSession s(level);
  s.begin_planning();
  ASSERT_TRUE(order(s, {E, E, E}));
  // A step takes four ticks, so eight ticks cover two arrivals. The third step fails as soon as it
  // is tried, which is why the crash is already counted on the tick of the second arrival.
  s.advance_sim(8);
  EXPECT_EQ(s.position(), (GridCell{0, 2}));  // inside the wall cell
  EXPECT_EQ(s.obstacle_pass_charges(), 0);    // spent on arrival
  EXPECT_EQ(s.collision_count(), 1);          // the second wall is a crash
  EXPECT_EQ(s.collision_kind(), "obstáculo");
  EXPECT_EQ(s.phase(), SessionPhase::PLANNING);
}

// The first two of the three orders go to (0, 1) and back, and the third drives off the top edge.
// The attempt ends because no order is left, and the feedback says that rather than naming the
// crash.
TEST(SessionCrash, OutOfOrdersAfterACrash) {
  VelmorSession s(strip_level(4, {}, 2));
  s.begin_planning();
  ASSERT_TRUE(order(s, {E}));
  drive_out(s);
  ASSERT_TRUE(order(s, {W}));
  drive_out(s);
  NotificationLog log(s);
  // No drive_out() is needed: the first step is tried as the order is given, so the loss has
  // already happened when order() returns true.
  ASSERT_TRUE(order(s, {N}));
  EXPECT_EQ(s.phase(), SessionPhase::LOST);
  EXPECT_EQ(s.feedback(), "As ordens IR terminaram antes da entrega.");
  EXPECT_EQ(log.entries.back(), "lost");
}

// Two gallons give 2 x 4 = 8 steps, and the eighth arrival is at (0, 8). The table fixes what
// comes before running dry on that arrival: a win, a can that refills the tank, or a checkpoint
// that ends the order. Without one of these the ninth arrow is not driven. A leak of 5 against a
// tank of 2 loses at (0, 2), after just two steps.
TEST(SessionFuel, GallonsLastFourStepsEach) {
  struct Case {
    const char* name;
    Json extra;
    int arrows;
    std::string phase;
    GridCell position;
    std::string feedback;
  };
  auto at = [](int col) { return Json::array({0, col}); };
  const Case cases[] = {
      {"runs dry on the eighth arrival", {}, 9, "lost", {0, 8}, "Você ficou sem gasolina."},
      {"eighth arrival wins",
       {{"route", cells_json(row_cells(0, 0, 8))}},
       9,
       "won",
       {0, 8},
       "Entrega concluída!"},
      {"eighth arrival takes a can",
       {{"pickups", Json::array({pickup({0, 8}, "fuel", 1)})}},
       9,
       "planning",
       {0, 9},
       "Boa condução. Colete itens e gerencie os galões."},
      {"eighth arrival stops at a checkpoint",
       {{"checkpoints", Json::array({at(8)})}},
       9,
       "planning",
       {0, 8},
       "Ponto B alcançado. A próxima etapa vai de B a C. Prepare a nova ordem."},
      {"a leak empties the tank",
       {{"pickups", Json::array({pickup({0, 2}, "fuel_drain", 5)})}},
       9,
       "lost",
       {0, 2},
       "Você ficou sem gasolina."},
  };
  for (const Case& c : cases) {
    Json level = strip_level(12, {{"initial_fuel", 2}});
    // The case's keys are laid over the finished level. A case without extras holds null, which
    // has no entries, so the loop does nothing.
    for (auto it = c.extra.begin(); it != c.extra.end(); ++it) level[it.key()] = it.value();
    VelmorSession s(level);
    s.begin_planning();
    for (int i = 0; i < c.arrows; ++i) s.enqueue(E);
    ASSERT_TRUE(s.execute_order()) << c.name;
    drive_out(s);
    EXPECT_EQ(phase_name(s.phase()), c.phase) << c.name;
    EXPECT_EQ(s.position(), c.position) << c.name;
    EXPECT_EQ(s.feedback(), c.feedback) << c.name;
  }

  // After stopping at a checkpoint with an empty tank, the next order fails at its first step.
  Json level = strip_level(12, {{"initial_fuel", 2}, {"checkpoints", Json::array({at(8)})}});
  VelmorSession s(level);
  s.begin_planning();
  for (int i = 0; i < 8; ++i) s.enqueue(E);
  ASSERT_TRUE(s.execute_order());
  drive_out(s);
  // The stop at the checkpoint leaves the attempt in planning with an empty tank; the loss is put
  // off until the next step is tried.
  ASSERT_EQ(s.fuel(), 0);
  EXPECT_TRUE(order(s, {E}));
  EXPECT_EQ(s.phase(), SessionPhase::LOST);
  EXPECT_EQ(s.feedback(), "Você ficou sem gasolina.");
  // Eight steps of four ticks make 32. The failed step adds none.
  EXPECT_EQ(s.sim_tick(), 32);
}

// The pairs are gallons left and steps made on the current gallon. A gallon is taken off on its
// fourth step, not when it is started: after three steps the pair is (3, 3), after the fourth it
// is (2, 0).
TEST(SessionFuel, StepsCountTowardTheGallon) {
  VelmorSession s(strip_level(8, {{"initial_fuel", 3}}));
  s.begin_planning();
  ASSERT_TRUE(order(s, {E, E, E, E, E}));
  std::vector<std::pair<int64_t, int>> seen;
  for (int i = 0; i < 5; ++i) {
    s.advance_sim(4);
    seen.push_back({s.fuel(), s.fuel_steps_used()});
  }
  const std::vector<std::pair<int64_t, int>> expected = {{3, 1}, {3, 2}, {3, 3}, {2, 0}, {2, 1}};
  EXPECT_EQ(seen, expected);
}

// Route (0,0) (0,1) (0,2) (1,2) (1,3) (1,4) (1,5); the detour leaves route cell 2 along row 0 and
// rejoins at route cell 5.
Json detour_level(double bonus) {
  std::vector<GridCell> route = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
  Json branch = {{"start_index", 2},
                 {"end_index", 5},
                 {"path", cells_json({{0, 2}, {0, 3}, {0, 4}, {1, 4}})},
                 {"time_bonus", bonus}};
  return strip_level(6,
                     {{"route", cells_json(route)},
                      {"branches", Json::array({branch})},
                      {"walls", Json::array({Json::array({1, 0}), Json::array({1, 1})})}},
                     2);
}

// A detour pays when it is driven to its last cell: the cursor goes from 2 to 5 and the bonus is
// added to the clock. Turning down at (0, 3) lands on (1, 3), route cell 4, so the cursor advances
// but nothing is paid. Driving on to (0, 5) leaves the cursor at 2.
TEST(SessionRoute, Detours) {
  struct Case {
    const char* name;
    double bonus;
    std::vector<GridCell> arrows;
    int cursor;
    // The clock gets the exact bonus while the feedback shows whole seconds: 2.7 is added and +2 s
    // is shown.
    double seconds_gained;
    std::string feedback;
  };
  const std::string drive = "Boa condução. Colete itens e gerencie os galões.";
  const Case cases[] = {
      {"completed", 3.0, {E, E, E, E, S}, 5, 3.0, drive + " · atalho +3 s"},
      {"bonus cut to whole seconds", 2.7, {E, E, E, E, S}, 5, 2.7, drive + " · atalho +2 s"},
      {"no bonus", 0.0, {E, E, E, E, S}, 5, 0.0, drive},
      {"left halfway, cut ahead", 3.0, {E, E, E, S}, 4, 0.0, drive},
      {"on the route", 3.0, {E, E, S, E}, 4, 0.0, drive},
      {"off the route", 3.0, {E, E, E, E, E}, 2, 0.0, drive},
  };
  for (const Case& c : cases) {
    VelmorSession s(detour_level(c.bonus));
    s.begin_planning();
    for (GridCell a : c.arrows) s.enqueue(a);
    ASSERT_TRUE(s.execute_order()) << c.name;
    const double before = s.seconds_left();
    drive_out(s);
    EXPECT_EQ(s.route_cursor(), c.cursor) << c.name;
    // The first reading was taken at tick 0, so sim_tick() is the time passed since. Five steps
    // are 20 ticks, or 2.4 s, so a bonus of 3 leaves 0.6 s more than before.
    EXPECT_NEAR(s.seconds_left(), before - 0.12 * s.sim_tick() + c.seconds_gained, 1e-9) << c.name;
    EXPECT_EQ(s.feedback(), c.feedback) << c.name;
    EXPECT_EQ(s.branch_index(), -1) << c.name;
  }
}

// The branch step is an index into the branch path: 1 at (0, 3) after twelve ticks, 2 at (0, 4)
// after sixteen. The route cursor stays at 2, where the detour left the route.
TEST(SessionRoute, DetourIsTrackedWhileDriven) {
  VelmorSession s(detour_level(3.0));
  s.begin_planning();
  ASSERT_TRUE(order(s, {E, E, E, E}));
  s.advance_sim(12);
  EXPECT_EQ(s.branch_index(), 0);
  EXPECT_EQ(s.branch_step(), 1);
  EXPECT_EQ(s.route_cursor(), 2);
  s.advance_sim(4);
  EXPECT_EQ(s.branch_step(), 2);
}

// Checkpoints count in their listed order. The first order passes (0, 1) too early, the second
// reaches (1, 3), and the third reaches (0, 1), which counts now. No order is left for the last
// leg, so the attempt is lost on a checkpoint that was duly reached.
TEST(SessionCheckpoints, StopsAndDestination) {
  auto at = [](int r, int c) { return Json::array({r, c}); };
  // Route along row 0 to (0,3); checkpoints (1,3) then (0,1).
  Json level =
      strip_level(4, {{"checkpoints", Json::array({at(1, 3), Json{{"at", at(0, 1)}}})}}, 2);
  VelmorSession s(level);
  s.begin_planning();
  // Driving over the later checkpoint first does nothing; the destination does not win yet.
  ASSERT_TRUE(order(s, {E, E, E}));
  drive_out(s);
  EXPECT_EQ(s.phase(), SessionPhase::PLANNING);
  EXPECT_EQ(s.feedback(), "Passe pelo próximo ponto de controle antes de concluir a entrega.");
  EXPECT_TRUE(s.reached_checkpoints().empty());
  EXPECT_EQ(s.active_target_cell(), (GridCell{1, 3}));
  ASSERT_TRUE(order(s, {S, W, W}));  // the stop discards what follows it
  drive_out(s);
  EXPECT_EQ(s.position(), (GridCell{1, 3}));
  EXPECT_EQ(s.feedback(), "Ponto B alcançado. A próxima etapa vai de B a C. Prepare a nova ordem.");
  EXPECT_EQ(s.reached_checkpoints(), (std::set<GridCell>{{1, 3}}));
  EXPECT_EQ(s.event_sequence(), 0);  // no event outside the delivery-window mode
  EXPECT_EQ(s.active_target_cell(), (GridCell{0, 1}));
  ASSERT_TRUE(order(s, {N, W, W, E, E}));
  drive_out(s);
  EXPECT_EQ(s.position(), (GridCell{0, 1}));
  EXPECT_EQ(s.orders_left(), 0);
  EXPECT_EQ(s.phase(), SessionPhase::LOST);
  EXPECT_EQ(s.feedback(), "Você chegou ao ponto B sem uma ordem para continuar até C.");
}

// OneShot has a single order, so stopping at a checkpoint would leave nothing to go on with. One E
// registers (0, 1) and then loses for want of arrows; three E register it after four ticks and go
// on to win at (0, 3).
TEST(SessionCheckpoints, OneShotDrivesThrough) {
  Json level = strip_level(
      4, {{"game_mode", "oneshot"}, {"checkpoints", Json::array({Json::array({0, 1})})}});
  VelmorSession s(level);
  s.begin_planning();
  ASSERT_TRUE(order(s, {E}));
  drive_out(s);
  // Reached, and the order went on; the queue end is the end of the only order.
  EXPECT_EQ(s.reached_checkpoints().size(), 1u);
  EXPECT_EQ(s.phase(), SessionPhase::LOST);
  EXPECT_EQ(s.feedback(),
            "A fila terminou antes da entrega. Programe o trajeto inteiro em um único IR.");

  VelmorSession whole(level);
  whole.begin_planning();
  ASSERT_TRUE(order(whole, {E, E, E}));
  whole.advance_sim(4);
  EXPECT_EQ(whole.feedback(), "Ponto de entrega registrado. A van segue na mesma ordem.");
  drive_out(whole);
  EXPECT_EQ(whole.phase(), SessionPhase::WON);
}

// B is three steps, or 12 ticks, from the start, so launching at 38 arrives at 50 and launching at
// 61 arrives at 73. Being early costs points: waiting for the opening at 100 gives 130, less than
// the 135 for driving in at 120.
TEST(SessionWindows, PointsForTheDelivery) {
  struct Case {
    const char* name;
    int64_t launch_tick;
    bool waits;
    int64_t accepted_tick;
    int64_t points;
    int window;
  };
  const Case cases[] = {
      {"inside the second window", 108, false, 120, 135, 2},
      {"waits for the second window", 80, true, 100, 130, 2},
      {"at the opening of the first", 38, false, 50, 200, 1},
      {"late in the first", 61, false, 73, 154, 1},  // 200 - round(50 x 23 / 25) = 200 - 46
  };
  for (const Case& c : cases) {
    VelmorSession s(window_level());
    s.begin_planning();
    s.advance_sim(c.launch_tick);
    ASSERT_TRUE(order(s, {E, E, E, E})) << c.name;
    s.advance_sim(12);
    EXPECT_EQ(s.position(), (GridCell{0, 3})) << c.name;
    EXPECT_TRUE(s.queue().empty()) << c.name;
    EXPECT_EQ(s.awaiting_delivery(), c.waits) << c.name;
    if (c.waits) {
      EXPECT_EQ(s.feedback(), "B está fechado. Prepare a próxima ordem enquanto a van aguarda.");
      s.enqueue(E);  // arrows may be queued while waiting at B
      EXPECT_EQ(s.queue().size(), 1u);
      EXPECT_FALSE(s.execute_order());
      EXPECT_EQ(s.feedback(), "A van espera em B. O IR libera quando a janela abrir.");
      // Launched at 80, the van arrived at 92, so eight ticks bring it to the opening, where the
      // delivery is taken without a further move.
      s.advance_sim(c.accepted_tick - s.sim_tick());
    }
    EXPECT_EQ(s.sim_tick(), c.accepted_tick) << c.name;
    EXPECT_FALSE(s.awaiting_delivery()) << c.name;
    const std::string sentence =
        "Entrega em B registrada na janela " + std::to_string(c.window) + ". Siga para C.";
    EXPECT_EQ(s.feedback(), sentence) << c.name;
    EXPECT_EQ(s.last_event_type(), "checkpoint") << c.name;
    EXPECT_EQ(s.last_event_kind(), "delivery_window") << c.name;
    EXPECT_EQ(s.last_event_message(), sentence) << c.name;
    // Drops the arrow queued during the wait, so that the next order is the same two steps in
    // every case.
    s.clear_queue();
    ASSERT_TRUE(order(s, {E, E})) << c.name;
    drive_out(s);
    ASSERT_EQ(s.phase(), SessionPhase::WON) << c.name;
    EXPECT_EQ(s.score_summary()["timing"], c.points) << c.name;
  }
}

TEST(SessionWindows, LastWindowClosing) {
  VelmorSession s(window_level());
  s.begin_planning();
  s.advance_sim(140);
  ASSERT_TRUE(order(s, {E}));  // B still due while the van drives
  // Twenty ticks from 140 would end at 160. The count stops at 150 because a lost attempt runs no
  // more ticks.
  s.advance_sim(20);
  EXPECT_EQ(s.phase(), SessionPhase::LOST);
  EXPECT_EQ(s.sim_tick(), 150);
  EXPECT_EQ(s.feedback(),
            "A última janela em B fechou. Tente chegar dentro do horário de atendimento.");

  // Waiting at B when the last window closes loses the same way.
  Json late = window_level();
  late["delivery_windows_ticks"] = Json::parse("[[50, 60]]");
  VelmorSession w(late);
  w.begin_planning();
  // The closing tick is already outside the window, so at 60 the attempt is lost. No order is
  // needed for that, as ticks also run during planning.
  w.advance_sim(60);
  EXPECT_EQ(w.phase(), SessionPhase::LOST);
  EXPECT_EQ(w.sim_tick(), 60);
}

// The van arrives at tick 20, thirty ticks before the opening at 50, and the win then comes by
// itself. Until then the phase is PLANNING, yet neither an arrow nor an order is taken, so the
// phase alone does not tell whether input is possible.
TEST(SessionWindows, AtDestinationStop) {
  VelmorSession s(window_level(true));
  s.begin_planning();
  NotificationLog log(s);
  ASSERT_TRUE(order(s, {E, E, E, E, E}));
  s.advance_sim(20);
  EXPECT_EQ(s.position(), (GridCell{0, 5}));
  EXPECT_TRUE(s.awaiting_delivery());
  EXPECT_EQ(s.phase(), SessionPhase::PLANNING);
  EXPECT_EQ(s.feedback(), "Chegou antes da abertura. Aguarde no destino.");
  s.enqueue(W);  // no arrows at the final stop
  EXPECT_TRUE(s.queue().empty());
  EXPECT_FALSE(s.execute_order());
  EXPECT_EQ(s.feedback(), "Chegou antes da abertura. Aguarde no destino.");
  EXPECT_EQ(s.delivery_window_status()["state"], "closed");
  s.advance_sim(100);
  EXPECT_EQ(s.phase(), SessionPhase::WON);
  EXPECT_EQ(s.sim_tick(), 50);
  EXPECT_EQ(s.last_event_type(), "checkpoint");
  EXPECT_EQ(s.last_event_message(), "Entrega concluída!");
  EXPECT_EQ(log.entries.back(), "won");
  Json summary = s.score_summary();
  EXPECT_EQ(summary["timing"], 175);  // window 1 at its opening, after waiting
  // The thirty ticks of waiting are not counted as planning, although the phase was PLANNING.
  EXPECT_EQ(summary["planning_ticks"], 0);
  EXPECT_EQ(s.delivery_window_status()["state"], "delivered");
}

// A window includes its opening tick and excludes its closing one, and the remaining time runs to
// the next change. At 58 the first window stays open for 122 - 58 = 64 ticks; at 122 it is closed
// and the second opens in 181 - 122 = 59. After the last closing the state is missed, with number
// 0.
TEST(SessionWindows, Status) {
  Json level = window_level();
  level["delivery_windows_ticks"] = Json::parse("[[58, 122], [181, 292]]");
  VelmorSession s(level);
  struct Case {
    int64_t tick;
    std::string state;
    int number;
    int64_t remaining_ticks;
  };
  const Case cases[] = {{0, "closed", 1, 58},   {58, "open", 1, 64},    {121, "open", 1, 1},
                        {122, "closed", 2, 59}, {130, "closed", 2, 51}, {291, "open", 2, 1},
                        {292, "missed", 0, 0}};
  for (const Case& c : cases) {
    Json status = s.delivery_window_status(c.tick);
    EXPECT_EQ(status["state"], c.state) << c.tick;
    EXPECT_EQ(status["window_number"], c.number) << c.tick;
    EXPECT_DOUBLE_EQ(status["remaining_seconds"].get<double>(), c.remaining_ticks * 0.12) << c.tick;
    EXPECT_DOUBLE_EQ(status["elapsed_seconds"].get<double>(), c.tick * 0.12) << c.tick;
    EXPECT_EQ(status["awaiting"], false);
  }
  EXPECT_EQ(VelmorSession(strip_level(3)).delivery_window_status(), Json::object());
}

// Crosses the bus's row at (1,2), timed so that the bus comes by.
void cross_lane(VelmorSession& s) {
  s.begin_planning();
  // Traffic follows the tick count, so this wait decides where the bus is. Leaving at 20, the van
  // is at (0, 2) at tick 28 and, unless it crashes, at (1, 2) at 32 and (2, 2) at 36.
  s.advance_sim(20);
  order(s, {E, E, S, S});
  drive_out(s, 200);
}

TEST(SessionTraffic, CrashIntoAVehicle) {
  VelmorSession s(traffic_level(Json::array()));
  cross_lane(s);
  ASSERT_EQ(s.collision_count(), 1);
  EXPECT_EQ(s.collision_kind(), "veículo em movimento");
  EXPECT_EQ(s.feedback(),
            "Colisão! A van bateu em veículo em movimento. Você perdeu uma vida · 2/3 vidas.");
  EXPECT_EQ(s.phase(), SessionPhase::PLANNING);
  const Json& contact = s.last_traffic_contact();
  EXPECT_EQ(contact["ordinal"], 1);
  EXPECT_EQ(contact["traffic"].size(), 1u);
  EXPECT_TRUE(contact["pose"].contains("x"));
  // The contact happened within the tick just run.
  const double time = contact["time"].get<double>();
  // Contact times are in seconds and finer than a tick. The crash ends the drive, so the contact
  // lies between the start and the end of the last tick; 1e-9 allows for rounding.
  EXPECT_GE(time, (s.sim_tick() - 1) * 0.12 - 1e-9);
  EXPECT_LE(time, s.sim_tick() * 0.12 + 1e-9);
  EXPECT_TRUE(s.collision_cell() == (GridCell{0, 2}) || s.collision_cell() == (GridCell{1, 2}));
}

// Unlike a shielded edge or wall, a shielded contact with a vehicle does not end the order: the
// van still reaches (2, 2).
TEST(SessionTraffic, ShieldAbsorbsOneContact) {
  // A shield picked up on the way: the van drives on through the bus.
  VelmorSession s(traffic_level(Json::array({pickup({0, 1}, "shield")})));
  cross_lane(s);
  EXPECT_EQ(s.collision_count(), 0);
  EXPECT_EQ(s.shield_block_count(), 1);
  EXPECT_EQ(s.shield_charges(), 0);
  EXPECT_EQ(s.position(), (GridCell{2, 2}));
  EXPECT_EQ(s.phase(), SessionPhase::PLANNING);
  std::vector<Json> blocks;
  for (const Json& e : s.events_since(0)) {
    if (e["type"] == "shield_block") blocks.push_back(e);
  }
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]["kind"], "veículo");
  EXPECT_EQ(blocks[0]["message"], "O escudo absorveu o impacto (veículo).");
}

// Van and bus can overlap for several ticks. A contact that has spent a shield must not spend
// another while it lasts, so one of the two charges remains.
TEST(SessionTraffic, OneShieldPerContactHoweverLong) {
  VelmorSession s(traffic_level(Json::array({pickup({0, 1}, "shield"), pickup({0, 2}, "shield")})));
  cross_lane(s);
  EXPECT_EQ(s.shield_block_count(), 1);
  EXPECT_EQ(s.shield_charges(), 1);
  EXPECT_EQ(s.position(), (GridCell{2, 2}));
}

// The session's views are compared with the simulation asked directly for a tick and a fraction.
// Replay time is rounded down, so -0.5 becomes tick -1 with fraction 0.5 and the fraction stays
// positive.
TEST(SessionTraffic, Views) {
  VelmorSession s(traffic_level(Json::array()));
  s.begin_planning();
  s.advance_sim(10);
  s.tick(0.06);
  const VelmorTrafficSim& sim = s.traffic();
  // Compares the vehicle counts and the first vehicle; both lists must hold at least one.
  auto same = [](const std::vector<TrafficVehicleState>& a,
                 const std::vector<TrafficVehicleState>& b) {
    return a.size() == b.size() && a[0].to_json() == b[0].to_json();
  };
  EXPECT_TRUE(same(s.traffic_states(), sim.states_at(10, s.traffic_fraction())));
  EXPECT_NEAR(s.traffic_fraction(), 0.5, 1e-9);
  EXPECT_TRUE(same(s.traffic_states(false), sim.states_at(10, 0.0)));
  EXPECT_TRUE(same(s.traffic_at_replay(7.25), sim.states_at(7, 0.25)));
  EXPECT_TRUE(same(s.traffic_at_replay(-0.5), sim.states_at(-1, 0.5)));
  // 0.06 + 0.059998 = 0.119998 s, two millionths short of a tick. The plain fraction would be
  // 0.99998, which is held at 0.999.
  s.tick(0.059998);  // just short of a tick: the fraction stops below a whole tick
  EXPECT_EQ(s.sim_tick(), 10);
  EXPECT_DOUBLE_EQ(s.traffic_fraction(), 0.999);
  // The sum is now 0.1199995 s, half a millionth short, and counts as a whole tick. Without the
  // tolerance, rounding in summed frame times could hold a tick back until the next frame.
  s.tick(0.0000015);  // within a millionth of a second of the tick: it runs
  EXPECT_EQ(s.sim_tick(), 11);
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

using namespace velmor::testing;

// All three cases drive the same two steps and arrive with 500 points, so the mode and the minimum
// alone decide. The minimum is inclusive: 500 of 500 wins.
TEST(SessionDestination, MinimumScoreMode) {
  struct Case {
    const char* name;
    Json extra;
    std::string phase;
    std::string feedback;
  };
  // Two items of 500 on the way; only the first lies on the route driven.
  const Json items = Json::array({pickup({0, 1}, "coins"), pickup({1, 1}, "coins")});
  const Case cases[] = {
      {"below the default minimum",
       {{"game_mode", "minimum_score"}},
       "lost",
       "Você chegou ao destino, mas não atingiu a pontuação mínima."},
      {"at the map's minimum",
       {{"game_mode", "minimum_score"}, {"minimum_score", 500}},
       "won",
       "Entrega concluída!"},
      {"classic ignores the minimum", {{"minimum_score", 900}}, "won", "Entrega concluída!"},
  };
  for (const Case& c : cases) {
    Json level = strip_level(3, c.extra, 2);
    level["pickups"] = items;
    VelmorSession s(level);
    s.begin_planning();
    ASSERT_TRUE(order(s, {E, E}));
    drive_out(s);
    EXPECT_EQ(s.score(), 500) << c.name;
    EXPECT_EQ(phase_name(s.phase()), c.phase) << c.name;
    EXPECT_EQ(s.feedback(), c.feedback) << c.name;
  }
}

}  // namespace
}  // namespace velmor
