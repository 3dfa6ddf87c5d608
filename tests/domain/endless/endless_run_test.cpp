/*
 * Drives EndlessRun through its public calls and checks the state left behind. Most tests start a
 * run, plant features, fuel or a modifier straight into its fields, then queue moves, launch and
 * tick until the van stands. Because a step's target becomes the van's cell at launch while fuel,
 * features and deliveries are settled on arrival, expectations depend on how far the ticks have
 * got. Blocks enter and leave a sliding window as the van advances, so planted state lasts only as
 * long as its block. Scripted pilots cover whole runs at the end.
 */
#include "domain/endless/endless_run.h"

#include <gtest/gtest.h>

#include "domain/endless/endless_generator.h"
#include "domain/endless/endless_traffic.h"
#include "domain/endless/scripted_pilot.h"
#include "support/golden.h"

namespace velmor {
namespace {

const EndlessCell FORWARD{0, 1};
const EndlessCell BACK{0, -1};
const EndlessCell RIGHT{1, 0};
const EndlessCell LEFT{-1, 0};

// Queues the moves, launches and ticks whole steps until the van stands.
void drive(EndlessRun& run, const std::vector<EndlessCell>& moves) {
  // An ASSERT in this void helper leaves only the helper, not the calling test, so a refused move
  // shows up as a failure here and the test carries on with the van where it stood.
  for (const auto& move : moves) ASSERT_TRUE(run.queue(move));
  // A non-stop run has already launched itself inside queue, and a further launch would return
  // false and fail the assertion.
  if (!run.continuous) {
    ASSERT_TRUE(run.launch());
  }
  // The guard ends the loop after 100 ticks, so a van that never stops fails the later checks
  // instead of hanging the test.
  for (int guard = 0; run.driving && guard < 100; ++guard) run.tick(run.step_duration());
}

std::vector<EndlessCell> forward(int count) { return std::vector<EndlessCell>(count, FORWARD); }

// A classic official run whose blocks carry no features, so each test places its own.
EndlessRun bare_run(int64_t seed = 642817) {
  EndlessRun run;
  run.start(seed);
  // Only the blocks present after start are emptied. A block that joins the window later brings
  // its own features, so tests that drive further and depend on exact fuel clear them again.
  for (auto& [index, block] : run.blocks) block.features.clear();
  return run;
}

// The moves of a block's clean route from the van's cell (the entry, or the exit before it).
std::vector<EndlessCell> clean_moves(const EndlessRun& run, int64_t index) {
  // The block must be in the window, since at() throws for a missing index. Route cells are local
  // to the block, and each block spans 8 rows: row 0 of block 1 is world row 8, one step past the
  // exit of block 0 on row 7.
  const EndlessBlock& block = run.blocks.at(index);
  std::vector<EndlessCell> moves;
  EndlessCell at = run.cell;
  for (const auto& c : block.routes[0]) {
    EndlessCell world{c.lane, static_cast<int>(c.row + index * 8)};
    // Skips the entry when the van already stands on it. Without this the first move would be (0,
    // 0), which queue refuses.
    if (world == at) continue;
    moves.push_back(world - at);
    at = world;
  }
  return moves;
}

TEST(EndlessRunTest, FreshRunState) {
  EndlessRun classic;
  classic.start(642817);
  EXPECT_EQ(classic.cell, (EndlessCell{2, 0}));
  EXPECT_EQ(classic.previous_cell, classic.cell);
  EXPECT_EQ(classic.fuel, 16);
  EXPECT_EQ(classic.integrity, 3);
  EXPECT_DOUBLE_EQ(classic.decision_left, 24.0);
  // Only blocks 0 and 1 exist at the start; the window reaches three blocks once the van has
  // entered block 1.
  EXPECT_EQ(classic.blocks.size(), 2u);
  EXPECT_TRUE(classic.blocks.count(0) && classic.blocks.count(1));
  EXPECT_EQ(classic.leading_block, 0);
  EXPECT_EQ(classic.blocks.at(0).id, "via-direta");

  EndlessRun nonstop;
  nonstop.start(642817, true);
  EXPECT_DOUBLE_EQ(nonstop.decision_left, 4.0);

  // Practice and circuit runs also start on (2, 0).
  EndlessRun practice;
  practice.start(642817, false, true, true);
  EXPECT_EQ(practice.blocks.at(0).id, "entrada-das-pracas");
  EXPECT_EQ(practice.cell, (EndlessCell{2, 0}));
  EndlessRun circuit;
  circuit.start(642817, false, false, false, true, true);
  EXPECT_TRUE(circuit.fuel_pressure());
  EXPECT_EQ(circuit.cell, (EndlessCell{2, 0}));
  // The last flag works only together with the one before it: both set gives fuel pressure, this
  // one alone does not.
  EndlessRun pressure_alone;
  pressure_alone.start(642817, false, false, false, false, true);
  EXPECT_FALSE(pressure_alone.fuel_pressure());
}

TEST(EndlessRunTest, QueueRefusals) {
  EndlessRun run = bare_run();
  // Moves are checked from the end of the plan, not from the van. BACK is refused at the start,
  // but after a queued FORWARD it leads from (2, 1) to (2, 0) and is accepted, so alternating
  // moves can fill the queue to its limit of 24.
  for (int k = 0; k < 24; ++k) ASSERT_TRUE(run.queue(k % 2 == 0 ? FORWARD : BACK)) << k;
  EXPECT_FALSE(run.queue(FORWARD));  // the 25th
  EXPECT_EQ(run.commands.size(), 24u);

  EndlessRun fresh = bare_run();
  // The first three are single steps with no road from the start cell; the others are not single
  // steps at all: a diagonal, a zero move and a jump of two rows.
  for (const EndlessCell& bad :
       {BACK, RIGHT, LEFT, EndlessCell{1, 1}, EndlessCell{0, 0}, EndlessCell{0, 2}}) {
    EXPECT_FALSE(fresh.queue(bad)) << bad.lane << "," << bad.row;
  }
  EXPECT_TRUE(fresh.commands.empty());
  // Pausing blocks input and time together, so the decision clock must still read its full 24
  // seconds after a tick of one second.
  fresh.paused = true;
  EXPECT_FALSE(fresh.queue(FORWARD));
  EXPECT_FALSE(fresh.tick(1.0));
  EXPECT_DOUBLE_EQ(fresh.decision_left, 24.0);
}

TEST(EndlessRunTest, NonStopLaunchesOnQueueAndIgnoresBrake) {
  EndlessRun run;
  run.start(642817, true);
  // Nothing is queued yet, so there is no step to launch.
  EXPECT_FALSE(run.launch());
  ASSERT_TRUE(run.queue(FORWARD));
  EXPECT_TRUE(run.driving);
  // The cell is the target of the step in progress, so it changes at once, before any tick. The
  // first move has left the queue by then, and only the second one is still in it when brake is
  // called.
  EXPECT_EQ(run.cell, (EndlessCell{2, 1}));
  ASSERT_TRUE(run.queue(FORWARD));
  run.brake();
  EXPECT_EQ(run.commands.size(), 1u);
  EXPECT_FALSE(run.tick(0.25));  // a non-stop step takes 0.48 s
  // 0.25 + 0.25 = 0.50 s passes the 0.48 s of one step, so the van arrives on (2, 1) and the
  // remaining move starts, which already sets the cell to (2, 2).
  EXPECT_TRUE(run.tick(0.25));
  EXPECT_EQ(run.cell, (EndlessCell{2, 2}));
}

TEST(EndlessRunTest, ClassicTickClampsAndMayCompleteTwoSteps) {
  EndlessRun run = bare_run();
  ASSERT_TRUE(run.queue(FORWARD));
  ASSERT_TRUE(run.queue(FORWARD));
  ASSERT_TRUE(run.queue(FORWARD));
  ASSERT_TRUE(run.launch());
  EXPECT_FALSE(run.launch());  // already driving
  // Planting the clock close to the end of a step lets one tick finish two. 0.2 + 0.25 = 0.45
  // covers two steps of 0.22 and leaves 0.01. The third step is then under way to (2, 3), but fuel
  // is 14 and not 13, because a step is paid for on arrival.
  run.step_clock = 0.2;
  EXPECT_TRUE(run.tick(0.3));  // counts 0.25: 0.45 >= 0.44
  EXPECT_EQ(run.previous_cell, (EndlessCell{2, 2}));
  EXPECT_EQ(run.cell, (EndlessCell{2, 3}));
  EXPECT_NEAR(run.step_clock, 0.01, 1e-12);
  EXPECT_EQ(run.fuel, 14);
  run.brake();  // the step in progress still completes
  EXPECT_TRUE(run.commands.empty());
  // The leftover 0.01 plus 0.22 completes the third step. With the queue emptied by brake nothing
  // follows it, so the van stands on (2, 3).
  EXPECT_TRUE(run.tick(0.22));
  EXPECT_FALSE(run.driving);
  EXPECT_EQ(run.cell, (EndlessCell{2, 3}));
  EXPECT_EQ(run.position_in_cells().row, 3.0);
}

TEST(EndlessRunTest, StandingRunsOutOfTimeInFixedSteps) {
  const double step = 16667 / 1000000.0;
  EndlessRun run = bare_run();
  int ticks = 0;
  while (run.loss_reason.empty() && ticks < 5000) {
    run.tick(step);
    ++ticks;
  }
  EXPECT_EQ(run.loss_reason, "time");
  // 1439 steps of 0.016667 s last 23.983813 s and leave about 0.016 s; step 1440 brings the total
  // to 24.00048 s. The remaining time is then exactly 0, not slightly negative.
  EXPECT_EQ(ticks, 1440);
  EXPECT_EQ(run.decision_left, 0.0);

  // A remainder below 0.00001 counts as run out.
  EndlessRun tight = bare_run();
  // Three steps leave 0.000005 s, which is under the tolerance, so the third tick already loses
  // the run. Afterwards queue and tick both refuse.
  tight.decision_left = 3 * step + 0.000005;
  EXPECT_FALSE(tight.tick(step));
  EXPECT_FALSE(tight.tick(step));
  EXPECT_TRUE(tight.tick(step));
  EXPECT_EQ(tight.loss_reason, "time");
  EXPECT_FALSE(tight.queue(FORWARD));
  EXPECT_FALSE(tight.tick(step));
}

TEST(EndlessRunTest, DeliveryAwards) {
  struct Case {
    const char* name;
    double stand;
    int cargo;
    std::vector<std::pair<int, const char*>> features;  // rows of block 0, lane 2
    std::string modifier;
    int64_t award;
  };
  // The award sums 100, 35 per parcel, twice the fuel left up to 24, a part for damage and a part
  // for time. Seven steps leave 9 of 16 fuel, hence the 18. The damage part is 30 unharmed, 15
  // after one hit and 0 after two. The time part shrinks with the seconds spent standing, measured
  // against 24, and stops at 0.
  const Case cases[] = {
      // 100 + 35 + min(24, 2 * 9) + 30 + round(30 * (1 - 3 / 24)) = 209
      {"one parcel after 3 s", 3.0, 1, {}, "", 209},
      {"two damages", 0.0, 0, {{2, "barricade"}, {4, "barricade"}}, "", 100 + 18 + 0 + 30},
      {"one damage", 12.0, 0, {{2, "barricade"}}, "", 100 + 18 + 15 + 15},
      {"over the budget", 26.0, 0, {}, "buffer", 100 + 18 + 30 + 0},
      {"parcels on the way", 0.0, 0, {{2, "parcel"}, {5, "parcel"}}, "", 100 + 70 + 18 + 30 + 30},
  };
  for (const auto& c : cases) {
    EndlessRun run = bare_run();
    run.modifier = c.modifier;
    // The clock was filled by start, before the modifier was planted, so it is raised to the new
    // capacity here. Otherwise 26 s of standing would lose the buffer run before it moved.
    run.decision_left = run.decision_capacity();
    run.cargo = c.cargo;
    for (auto [row, kind] : c.features) run.blocks.at(0).features[{2, row}] = kind;
    run.tick(c.stand);
    ASSERT_EQ(run.loss_reason, "") << c.name;
    drive(run, forward(7));
    EXPECT_EQ(run.checkpoints, 1) << c.name;
    EXPECT_EQ(run.last_award, c.award) << c.name;
    EXPECT_EQ(run.score, c.award) << c.name;
    EXPECT_EQ(run.cargo, 0);
    // Delivery refills the tank after the fuel bonus has been counted, so 16 here does not
    // contradict the 9 units that earned 18 points.
    EXPECT_EQ(run.fuel, 16) << c.name;
    EXPECT_EQ(run.last_event, "delivery");
    EXPECT_DOUBLE_EQ(run.decision_left, run.decision_capacity());
  }
}

TEST(EndlessRunTest, ArrivalOrderDecidesFuelAndDamageLosses) {
  struct Case {
    const char* name;
    int fuel;
    int integrity;
    std::vector<std::pair<int, const char*>> features;
    bool shield;
    const char* loss;
    int deliveries;
  };
  // On arrival the step's fuel and the cell's feature come first. A wreck then ends the run even
  // on the checkpoint, while an empty tank there is refilled by the delivery. With 7 fuel the
  // seventh step reaches zero on row 7 and still delivers; with 6 the tank is empty on row 6 and
  // the run is lost unless a can lies there. With 8 one unit would be left at the checkpoint if
  // the pothole did not take more.
  const Case cases[] = {
      {"fuel 1 onto the checkpoint delivers", 7, 3, {}, false, "", 1},
      {"fuel 1 on an ordinary cell", 6, 3, {}, false, "fuel", 0},
      {"a can where the tank runs dry", 6, 3, {{6, "fuel"}}, false, "", 1},
      {"a pothole empties the tank", 8, 3, {{3, "pothole"}}, false, "fuel", 0},
      {"wreck on the checkpoint", 16, 1, {{7, "barricade"}}, false, "damage", 0},
      {"shield takes the barricade", 16, 1, {{7, "barricade"}}, true, "", 1},
  };
  for (const auto& c : cases) {
    EndlessRun run = bare_run();
    run.fuel = c.fuel;
    run.integrity = c.integrity;
    run.shield_available = c.shield;
    for (auto [row, kind] : c.features) run.blocks.at(0).features[{2, row}] = kind;
    for (int k = 0; k < 7; ++k) ASSERT_TRUE(run.queue(FORWARD));
    ASSERT_TRUE(run.launch());
    for (int guard = 0; run.driving && guard < 100; ++guard) run.tick(0.22);
    EXPECT_EQ(run.loss_reason, c.loss) << c.name;
    EXPECT_EQ(run.checkpoints, c.deliveries) << c.name;
    if (!std::string(c.loss).empty()) {
      EXPECT_TRUE(run.commands.empty()) << c.name;
      EXPECT_FALSE(run.driving);
    }
    if (c.shield) {
      EXPECT_EQ(run.integrity, 1);
      EXPECT_FALSE(run.shield_available);
    }
  }
}

TEST(EndlessRunTest, ShieldAbsorbsAndOnlyShieldIsNoted) {
  EndlessRun run = bare_run();
  run.shield_available = true;
  run.blocks.at(0).features[{2, 1}] = "barricade";
  ASSERT_TRUE(run.queue(FORWARD));
  ASSERT_TRUE(run.launch());
  EXPECT_TRUE(run.tick(0.22));
  EXPECT_EQ(run.integrity, 3);
  // The absorbed hit leaves a single event and no damage event beside it. The barricade still
  // counts as spent, so it cannot strike again on a second pass.
  EXPECT_EQ(run.step_events, (std::vector<std::string>{"shield"}));
  EXPECT_EQ(run.spent_features.count({2, 1}), 1u);
}

TEST(EndlessRunTest, FeaturesWorkOncePerRun) {
  EndlessRun run = bare_run();
  run.blocks.at(0).features[{2, 1}] = "fuel";
  run.blocks.at(0).features[{2, 2}] = "time";
  drive(run, {FORWARD, FORWARD});
  // Arrival costs one unit before the can is applied: 16 to 15, back up to 16, then 15 after the
  // second cell.
  EXPECT_EQ(run.fuel, 15);  // the can filled the tank to 16 on the first cell
  EXPECT_DOUBLE_EQ(run.decision_left, 24.0);
  const int64_t revision = run.features_revision;
  // Drives back over both used cells. Two steps take fuel from 15 to 13 with no refill, and the
  // unchanged revision shows that no feature was spent again.
  drive(run, {BACK, FORWARD});
  EXPECT_EQ(run.fuel, 13);
  EXPECT_EQ(run.features_revision, revision);
  EXPECT_EQ(run.spent_features.size(), 2u);
}

TEST(EndlessRunTest, NoScoreForRedrivingADeliveredCheckpoint) {
  EndlessRun run = bare_run();
  drive(run, forward(7));
  ASSERT_EQ(run.checkpoints, 1);
  const int64_t score = run.score;
  // Leaves the delivered checkpoint and returns to it. A repeated delivery would have filled the
  // tank to 16; 14 shows that the two steps were simply paid for.
  drive(run, {FORWARD, BACK});
  EXPECT_EQ(run.cell, (EndlessCell{2, 7}));
  EXPECT_EQ(run.checkpoints, 1);
  EXPECT_EQ(run.score, score);
  EXPECT_EQ(run.fuel, 14);
}

TEST(EndlessRunTest, WindowHoldsThreeBlocksAroundTheLeader) {
  EndlessRun run;
  run.start(642817);
  drive(run, forward(7));
  EXPECT_EQ(run.blocks.size(), 2u);  // 0 and 1: block 2 waits until the van enters block 1
  drive(run, {FORWARD});
  EXPECT_EQ(run.leading_block, 1);
  EXPECT_EQ(run.blocks.size(), 3u);
  drive(run, clean_moves(run, 1));
  ASSERT_EQ(run.checkpoints, 2);
  const int64_t graph = run.graph_revision;
  drive(run, {FORWARD});
  EXPECT_EQ(run.leading_block, 2);
  std::vector<int64_t> held;
  for (const auto& [index, block] : run.blocks) held.push_back(index);
  EXPECT_EQ(held, (std::vector<int64_t>{1, 2, 3}));
  // Each block added or dropped raises the revision by one, so moving the window by one block
  // counts as two changes.
  EXPECT_EQ(run.graph_revision, graph + 2);  // one dropped, one added
  // The new block must begin in the lane where the previous one ends, or the road would break at
  // the seam.
  EXPECT_EQ(run.blocks.at(3).entry.lane, run.blocks.at(2).exit.lane);
  // The road back into block 1 still exists; block 0 is gone.
  EXPECT_TRUE(run.can_step(run.cell, BACK));
  // Row 3 belongs to the dropped block 0 and row -1 lies before the first block; both read as
  // having no road instead of failing.
  EXPECT_EQ(run.mask_at({2, 3}), 0);
  EXPECT_EQ(run.mask_at({2, -1}), 0);
}

TEST(EndlessRunTest, RadarLooksAheadForUnspentTargets) {
  EndlessRun run = bare_run();
  for (auto& [index, block] : run.blocks) block.features.clear();
  run.blocks.at(0).features[{2, 3}] = "fuel";
  drive(run, forward(5));
  EndlessRun::Radar radar = run.nearest_pickups();
  EXPECT_EQ(radar.fuel, -1);  // the can is behind the van (and spent)
  EXPECT_EQ(radar.item, -1);
  // The van stands on row 5 and the checkpoint is on row 7, so the distance is 2. A value of -1
  // means that no such target lies ahead.
  EXPECT_EQ(radar.delivery, 2);

  EndlessRun ahead = bare_run();
  for (auto& [index, block] : ahead.blocks) block.features.clear();
  ahead.blocks.at(0).features[{2, 4}] = "fuel";
  ahead.blocks.at(0).features[{2, 6}] = "time";
  // Features planted by hand bypass the run's own bookkeeping, so the test raises the revision
  // itself, here and again after marking the can as spent.
  ahead.features_revision += 1;
  EndlessRun::Radar seen = ahead.nearest_pickups();
  EXPECT_EQ(seen.fuel, 4);
  EXPECT_EQ(seen.item, 6);
  EXPECT_EQ(seen.delivery, 7);
  ahead.spent_features.insert({2, 4});
  ahead.features_revision += 1;
  EXPECT_EQ(ahead.nearest_pickups().fuel, -1);
}

TEST(EndlessRunTest, FuelPressureTopUpFromTheThirdDelivery) {
  struct Case {
    int fuel_before_last_step;
    int expected;
  };
  // Fuel is set before the last step, so the results include that step's cost. The top-up is not a
  // flat amount: 3 ends at 10, a gain of 7, while 6 ends at 12, a gain of 6. Starting from 13 the
  // tank's size of 16 is the limit.
  for (const Case c : {Case{3, 10}, Case{6, 12}, Case{13, 16}}) {
    EndlessRun run;
    run.start(642817, false, false, false, true, true);
    for (int64_t index = 0; index < 3; ++index) {
      // Repeated on every pass, because block 2 joins the window only during the second one, and a
      // can on its route would distort the fuel figures.
      for (auto& [i, block] : run.blocks) block.features.clear();
      std::vector<EndlessCell> moves = clean_moves(run, index);
      if (index < 2) {
        drive(run, moves);
        ASSERT_EQ(run.checkpoints, index + 1);
        EXPECT_EQ(run.fuel, 16);  // the first two deliveries fill the tank
        continue;
      }
      // The last move is held back so that the van stands one cell before the checkpoint when its
      // fuel is overwritten.
      EndlessCell last = moves.back();
      moves.pop_back();
      drive(run, moves);
      run.fuel = c.fuel_before_last_step;
      drive(run, {last});
      ASSERT_EQ(run.checkpoints, 3);
      EXPECT_EQ(run.fuel, c.expected) << c.fuel_before_last_step;
    }
  }
}

TEST(EndlessRunTest, ChoosingReinforcements) {
  struct Case {
    const char* name;
    bool continuous;
    bool pressure;
    int checkpoints;
    std::string active;
    int fuel;
    std::string choice;
    int fuel_after;
    double decision_after;
    std::string modifier_after;
  };
  // Without pressure a choice fills the tank to the size that goes with the new modifier: 20 with
  // tank, 16 otherwise. Under pressure fuel is only cut to that size, so 11 stays 11 and 19
  // becomes 16 once tank is replaced. Repair is used up at once and leaves no modifier active. The
  // decision clock is refilled to a capacity that depends on the deliveries: 22 s after two, 21 s
  // after three.
  const Case cases[] = {
      {"tank fills to 20", false, false, 2, "", 9, "tank", 20, 22.0, "tank"},
      {"repair ends the tank", false, false, 2, "tank", 9, "repair", 16, 22.0, ""},
      {"tank under pressure keeps fuel", false, true, 3, "", 11, "tank", 11, 21.0, "tank"},
      {"buffer classic", false, false, 5, "", 16, "buffer", 16, 24.0, "buffer"},
      {"buffer non-stop", true, false, 5, "", 16, "buffer", 16, 6.0, "buffer"},
      {"pressure caps at the new tank", false, true, 3, "tank", 19, "shield", 16, 21.0, "shield"},
  };
  for (const auto& c : cases) {
    EndlessRun run;
    run.start(642817, c.continuous, true, false, c.pressure, c.pressure);
    run.checkpoints = c.checkpoints;
    run.modifier = c.active;
    run.fuel = c.fuel;
    // One point of damage makes repair visible as 2 to 3, while the other choices must leave it at
    // 2.
    run.integrity = 2;
    // Only offered names can be chosen, so the choice is placed in the list by hand. The last
    // entry switches to tank when buffer is the choice, which keeps the three names distinct.
    run.offered_modifiers = {c.choice, "tires", "buffer" == c.choice ? "tank" : "buffer"};
    EXPECT_TRUE(run.choose_modifier(c.choice)) << c.name;
    EXPECT_EQ(run.fuel, c.fuel_after) << c.name;
    EXPECT_DOUBLE_EQ(run.decision_left, c.decision_after) << c.name;
    EXPECT_EQ(run.modifier, c.modifier_after) << c.name;
    EXPECT_TRUE(run.offered_modifiers.empty());
    EXPECT_EQ(run.integrity, c.choice == "repair" ? 3 : 2);
    EXPECT_EQ(run.shield_available, c.choice == "shield");
  }

  EndlessRun run = bare_run();
  run.offered_modifiers = {"tank", "buffer", "shield"};
  EXPECT_FALSE(run.choose_modifier("tires"));
  run.paused = true;
  EXPECT_FALSE(run.choose_modifier("tank"));
  // Neither refusal, for a name outside the offer or during a pause, uses up the offer.
  EXPECT_EQ(run.offered_modifiers.size(), 3u);
}

TEST(EndlessRunTest, OfferStopsTheVanUntilAChoice) {
  EndlessRun run;
  run.start(642817, false, true);
  for (auto& [index, block] : run.blocks) block.features.clear();
  drive(run, forward(7));
  drive(run, {FORWARD});
  // Entering block 1 has just added block 2 with its own features, so the window is cleared a
  // second time.
  for (auto& [index, block] : run.blocks) block.features.clear();
  std::vector<EndlessCell> moves = clean_moves(run, 1);
  moves.push_back(FORWARD);
  moves.push_back(FORWARD);  // kept for after the offer
  drive(run, moves);
  ASSERT_EQ(run.checkpoints, 2);
  ASSERT_EQ(run.offered_modifiers.size(), 3u);
  EXPECT_FALSE(run.driving);
  // The second delivery halts the van with both extra moves still queued. Until a choice is made
  // tick, queue and launch return false and undo removes nothing, so the plan survives the offer
  // intact.
  EXPECT_EQ(run.commands.size(), 2u);
  EXPECT_FALSE(run.tick(1.0));
  EXPECT_FALSE(run.queue(FORWARD));
  EXPECT_FALSE(run.launch());
  run.undo();
  EXPECT_EQ(run.commands.size(), 2u);
  ASSERT_TRUE(run.choose_modifier(run.offered_modifiers[0]));
  EXPECT_TRUE(run.driving);  // the kept queue relaunches
  // Relaunching takes the first kept move out of the queue as the step in progress, which leaves
  // one of the two.
  EXPECT_EQ(run.commands.size(), 1u);
}

TEST(EndlessRunTest, PatrolHitCostsIntegrityWithACooldown) {
  EndlessRun run;
  run.start(642817, false, true);
  run.blocks.at(0).features.clear();
  run.blocks.at(0).patrol = {true, {2, 1}, {2, 2}, 0.0};
  run.tick(1.38);  // standing moves the traffic clock
  EXPECT_DOUBLE_EQ(run.traffic_clock, 1.38);
  ASSERT_TRUE(run.queue(FORWARD));
  ASSERT_TRUE(run.queue(FORWARD));
  ASSERT_TRUE(run.launch());
  EXPECT_TRUE(run.tick(0.22));  // arrives on (2, 1) at 1.6 s, with the car on its centre line
  EXPECT_EQ(run.integrity, 2);
  EXPECT_EQ(run.last_event, "traffic");
  // The next step would touch the car again, but within 0.9 s of the hit it counts nothing.
  ASSERT_TRUE(EndlessTraffic::hits(run.blocks.at(0).patrol, 0, {2, 1}, {2, 2}, 1.82, 0.22));
  EXPECT_TRUE(run.tick(0.22));
  EXPECT_EQ(run.integrity, 2);
  EXPECT_EQ(run.last_event, "");
}

TEST(EndlessRunTest, PatrolsOnlyInPracticeRunsFromBlockFive) {
  for (bool modifiers : {false, true}) {
    testing::PilotScript script{"patrols", 100000, false, 3, 9, 1, 5, modifiers};
    testing::ScriptedPilot pilot(script);
    testing::PilotOutcome out = pilot.fly();
    // Only the blocks still in the window when the pilot stops are examined. For blocks from 5 on
    // in a run with modifiers nothing is asserted, so a missing patrol there is accepted.
    for (const auto& [index, block] : out.run.blocks) {
      if (!modifiers || index < 5) {
        EXPECT_FALSE(block.patrol.present) << index;
      }
    }
  }
}

TEST(EndlessRunTest, UndoAndPlanCells) {
  EndlessRun run = bare_run();
  ASSERT_TRUE(run.queue(FORWARD));
  ASSERT_TRUE(run.queue(FORWARD));
  EXPECT_EQ(run.endpoint(), (EndlessCell{2, 2}));
  EXPECT_EQ(run.plan_cells(), (std::vector<EndlessCell>{{2, 0}, {2, 1}, {2, 2}}));
  ASSERT_TRUE(run.launch());
  // Launch has already taken the first move, so undo removes the second and the van still heads
  // for (2, 1).
  run.undo();  // works while driving, on the moves after the step in progress
  EXPECT_TRUE(run.commands.empty());
  EXPECT_EQ(run.cell, (EndlessCell{2, 1}));
  // Half of a 0.22 s step puts the drawn position halfway between previous_cell on row 0 and cell
  // on row 1.
  run.step_clock = 0.11;
  EXPECT_DOUBLE_EQ(run.position_in_cells().row, 0.5);
}

// Frozen traces of scripted runs: every delivery's step, score, fuel and integrity, and the end.
TEST(EndlessRunTest, GoldenTracesOfScriptedRuns) {
  Json out = Json::array();
  for (const auto& script : testing::traced_scripts()) {
    testing::ScriptedPilot pilot(script);
    testing::PilotOutcome result = pilot.fly();
    // Each script has to end in a loss, since the trace records how the run ended. Entries follow
    // the order of traced_scripts, so reordering the scripts changes the golden file as well.
    ASSERT_FALSE(result.run.loss_reason.empty()) << script.name;
    out.push_back(testing::run_trace_entry(script, result));
  }
  testing::expect_golden_json("endless/run_traces.json", out);
}

}  // namespace
}  // namespace velmor
