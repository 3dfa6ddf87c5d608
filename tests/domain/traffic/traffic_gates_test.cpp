/*
 * Checks where signals and crosswalks become gates and how those gates behave over time. The
 * layout half turns a board's feature list into a map from cell to gate, keeping only features
 * whose surroundings fit their kind. The timing half keeps no state: lamps, pedestrians and
 * permission to depart all follow from the tick plus an offset taken from the cell, on a cycle of
 * 96 ticks. Departure also depends on the length of the leg, since slower vehicles need more of
 * the cycle to get through.
 */
#include "domain/traffic_gates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

Json board(int rows, int cols, Json walls, Json features) {
  return {{"rows", rows}, {"cols", cols}, {"walls", walls}, {"road_features", features}};
}

TEST(TrafficGates, CellOffsetsRepeatEveryEightRows) {
  struct Case {
    GridCell cell;
    int64_t offset;
  };
  // The offset is (12 * row + 20 * column) modulo 96. For (0,5) that is 100 - 96 = 4, and for
  // (9,3) it is 108 + 60 = 168, less 96, which gives 72. Eight rows add exactly 96, so (8,0) is
  // back at 0.
  for (const Case& c : std::vector<Case>{
           {{0, 0}, 0}, {{1, 0}, 12}, {{0, 1}, 20}, {{0, 5}, 4}, {{8, 0}, 0}, {{9, 3}, 72}}) {
    EXPECT_EQ(TrafficGates::cell_offset(c.cell), c.offset) << c.cell.row << "," << c.cell.col;
  }
}

TEST(TrafficGates, GateNeedsTheRightShapeOfRoad) {
  // . . . W .
  // . . . . .
  // W . W W .
  // . . . . .
  // . . . . .
  Json walls = Json::parse("[[2,0],[2,2],[0,3],[2,3]]");
  struct Case {
    const char* label;
    GridCell at;
    const char* kind;
    bool gate;
    // One bit for each open side: the north-south pair adds up to 5, the east-west pair to 10, and
    // all four to 15.
    int mask;
  };
  // The board's edge closes a side just as a wall does. (4,2) has no south side and so cannot hold
  // a signal, and (0,1) has three open sides, which makes it a junction and not a straight.
  for (const Case& c : std::vector<Case>{
           {"signal next to a wall", {3, 3}, "signal", false, 0},
           {"signal with four open sides", {3, 1}, "signal", true, 15},
           {"signal on the edge", {4, 2}, "signal", false, 0},
           {"signal on a wall", {2, 2}, "signal", false, 0},
           {"crosswalk on a north-south straight", {2, 1}, "crosswalk", true, 5},
           {"crosswalk on an east-west straight", {1, 3}, "crosswalk", true, 10},
           {"crosswalk on a crossing", {1, 1}, "crosswalk", false, 0},
           {"crosswalk on a corner", {0, 2}, "crosswalk", false, 0},
           {"crosswalk at a dead end", {0, 4}, "crosswalk", false, 0},
           {"crosswalk on a T junction", {0, 1}, "crosswalk", false, 0},
           {"unknown kind", {1, 1}, "bridge", false, 0},
       }) {
    Json features = Json::array({{{"at", {c.at.row, c.at.col}}, {"kind", c.kind}}});
    TrafficGateMap gates = TrafficGates::road_gates(board(5, 5, walls, features));
    // Must stop the test on a mismatch, because the lines below read the first element of the map.
    ASSERT_EQ(gates.size(), c.gate ? 1u : 0u) << c.label;
    if (c.gate) {
      EXPECT_EQ(gates.begin()->first, c.at) << c.label;
      EXPECT_EQ(gates.begin()->second.kind, c.kind) << c.label;
      EXPECT_EQ(gates.begin()->second.mask, c.mask) << c.label;
    }
  }
}

TEST(TrafficGates, FirstQualifyingFeatureClaimsTheCell) {
  // The first four entries are malformed and must be skipped without ending the scan. The last one
  // lies off the board.
  Json level = board(3, 3, Json::array(), Json::parse(R"([
      "not a record",
      {"kind": "signal"},
      {"at": [1], "kind": "signal"},
      {"at": [1, "x"], "kind": "signal"},
      {"at": [1.0, 1.0], "kind": "crosswalk"},
      {"at": [1.7, 1.2], "kind": "signal"},
      {"at": [1, 1], "kind": "crosswalk"},
      {"at": [9, 9], "kind": "signal"}])"));
  TrafficGateMap gates = TrafficGates::road_gates(level);
  ASSERT_EQ(gates.size(), 1u);
  // The crosswalk does not fit a crossing, so it does not claim the cell; the fractional signal
  // after it is truncated to (1,1) and wins; the later crosswalk is ignored.
  EXPECT_EQ(gates.at({1, 1}).kind, "signal");
  EXPECT_EQ(gates.at({1, 1}).mask, 15);
}

TEST(TrafficGates, NoFeaturesNoGates) {
  EXPECT_TRUE(TrafficGates::road_gates(Json::object()).empty());
  EXPECT_TRUE(TrafficGates::road_gates({{"rows", 3}, {"cols", 3}, {"road_features", "x"}}).empty());
  // No size: every cell lies outside the board.
  EXPECT_TRUE(TrafficGates::road_gates(
                  {{"road_features", Json::parse(R"([{"at": [0, 0], "kind": "signal"}])")}})
                  .empty());
}

TEST(TrafficGates, SignalLamps) {
  // The zero heading is read as the north-south axis: green at tick 0 and red at 48.
  const GridCell south{1, 0}, north{-1, 0}, east{0, 1}, west{0, -1}, none{0, 0};
  struct Case {
    GridCell cell;
    GridCell heading;
    int64_t tick;
    const char* colour;
  };
  // On the cell's clock, north-south is green for 0-27, yellow for 28-35 and red for the rest of
  // the cycle. East-west runs the same pattern 48 ticks later, so it is green for 48-75 and yellow
  // for 76-83. Tick -68 wraps to -68 + 96 = 28, the first yellow tick.
  for (const Case& c : std::vector<Case>{
           {{0, 0}, south, 0, "green"},
           {{0, 0}, east, 0, "red"},
           {{0, 0}, east, 48, "green"},
           {{0, 0}, south, 48, "red"},
           {{0, 0}, north, 27, "green"},
           {{0, 0}, south, 28, "yellow"},
           {{0, 0}, south, 35, "yellow"},
           {{0, 0}, south, 36, "red"},
           {{0, 0}, west, 75, "green"},
           {{0, 0}, west, 76, "yellow"},
           {{0, 0}, west, 83, "yellow"},
           {{0, 0}, east, 84, "red"},
           {{0, 0}, none, 0, "green"},
           {{0, 0}, none, 48, "red"},
           // Both axes red during 36-47 and 84-95 of the cell's clock.
           {{0, 0}, east, 40, "red"},
           {{0, 0}, south, 90, "red"},
           // The cell's offset shifts the clock: (1,0) is 12 ticks ahead.
           {{1, 0}, south, 16, "yellow"},
           {{1, 0}, south, -12, "green"},
           // Negative ticks wrap like any other.
           {{0, 0}, south, -96, "green"},
           {{0, 0}, south, -1, "red"},
           {{0, 0}, east, -48, "green"},
           {{0, 0}, south, -68, "yellow"},
       }) {
    EXPECT_EQ(TrafficGates::signal_color_at(c.cell, c.heading, c.tick), c.colour)
        << c.cell.row << "," << c.cell.col << " heading " << c.heading.row << "," << c.heading.col
        << " tick " << c.tick;
  }
}

TEST(TrafficGates, PedestrianWalksBothWays) {
  struct Case {
    GridCell cell;
    int64_t tick;
    double frac;
    double position;
    bool crossing;
  };
  // The walk takes the first 16 ticks of each cycle and its position is (phase + frac) / 16, held
  // at the end afterwards. Even cycles go from 0 to 1 and odd ones from 1 to 0. Tick 146 is phase
  // 50 of cycle 1, so that walk is over and the position is 0. Cycles are counted by rounding
  // down, which puts tick -1 at phase 95 of cycle -1.
  for (const Case& c : std::vector<Case>{
           {{0, 0}, 8, 0.0, 0.5, true},
           {{0, 0}, 104, 0.0, 0.5, true},  // cycle 1 walks back
           {{0, 0}, 50, 0.0, 1.0, false},
           {{0, 0}, 146, 0.0, 0.0, false},
           {{0, 0}, 0, 0.0, 0.0, true},
           {{0, 0}, 15, 0.5, 15.5 / 16.0, true},
           {{0, 0}, 15, 1.0, 1.0, true},
           {{0, 0}, 16, 0.0, 1.0, false},
           {{0, 0}, 96, 0.0, 1.0, true},
           // Negative ticks: cycle -1 is odd, so it walks from 1 to 0.
           {{0, 0}, -88, 0.0, 0.5, true},
           {{0, 0}, -96, 0.0, 1.0, true},
           {{0, 0}, -1, 0.0, 0.0, false},
           {{0, 0}, -192, 0.0, 0.0, true},
           // (0,1) runs 20 ticks ahead.
           {{0, 1}, -12, 0.0, 0.5, true},
       }) {
    EXPECT_NEAR(TrafficGates::pedestrian_position_at(c.cell, c.tick, c.frac), c.position, 1e-12)
        << "tick " << c.tick;
    // Takes no fraction, so tick 15 still counts as crossing at fraction 1.0, when the position
    // has already reached the far side.
    EXPECT_EQ(TrafficGates::pedestrian_crossing_at(c.cell, c.tick), c.crossing)
        << "tick " << c.tick;
  }
}

TEST(TrafficGates, DepartureWindowsForEveryLegLength) {
  // At (0,0) the cell clock equals the tick, so allowed ticks are the allowed phases.
  struct Row {
    int64_t leg;
    // The smaller of 27, the last green tick, and 48 - 1.5 * leg, where 48 is the tick at which
    // the other axis turns green. A leg of 12 would give 30 and is held at 27; a leg of 20 gives
    // 18.
    int64_t last_signal_phase;
    // The window runs from 3/8 of the leg, rounded down, to 13/8 of it, rounded up. For a leg of
    // 20 that is 7.5 to 32.5, hence 7 and 33.
    int64_t window_from;  // refused-if-crossing window, ticks after departure
    int64_t window_to;
  };
  const GridCell cell{0, 0}, south{1, 0};
  for (const Row& r : std::vector<Row>{{4, 27, 1, 7},
                                       {8, 27, 3, 13},
                                       {12, 27, 4, 20},
                                       {16, 24, 6, 26},
                                       {20, 18, 7, 33},
                                       {24, 12, 9, 39},
                                       {28, 6, 10, 46},
                                       {32, 0, 12, 52}}) {
    for (int64_t tick = -96; tick < 96; ++tick) {
      // In C++ the remainder of a negative number is not positive, so 96 is added before the
      // second modulo: -1 becomes 95.
      int64_t phase = ((tick % 96) + 96) % 96;
      EXPECT_EQ(TrafficGates::can_depart("signal", cell, south, tick, r.leg),
                phase <= r.last_signal_phase)
          << "leg " << r.leg << " tick " << tick;
    }
    // The pedestrian crosses during phases 0-15; a departure is allowed exactly when the whole
    // window lands in 16-95 of one cycle.
    int64_t first_allowed = 16 - r.window_from;
    // For a leg of 32 the allowed phases run from 16 - 12 = 4 to 95 - 52 = 43; for a leg of 4 they
    // run from 15 to 88.
    int64_t last_allowed = 95 - r.window_to;
    // One cycle before zero, one at zero and one far on, to show that the rule depends on the
    // phase alone and not on the pedestrian's direction, which alternates between cycles.
    for (int64_t cycle_start : {int64_t{-96}, int64_t{0}, int64_t{960}}) {
      for (int64_t tick = cycle_start; tick < cycle_start + 96; ++tick) {
        int64_t phase = tick - cycle_start;
        bool expected = phase >= first_allowed && phase <= last_allowed;
        EXPECT_EQ(TrafficGates::can_depart("crosswalk", cell, south, tick, r.leg), expected)
            << "leg " << r.leg << " tick " << tick;
      }
    }
  }
}

TEST(TrafficGates, SlowestLegsDepartOncePerCycle) {
  const GridCell cell{0, 0};
  std::vector<int64_t> south, east;
  // 200 ticks reach phase 0 of three cycles but phase 48 of only two, hence three departures south
  // and two east.
  for (int64_t t = 0; t < 200; ++t) {
    if (TrafficGates::can_depart("signal", cell, {1, 0}, t, 32)) south.push_back(t);
    if (TrafficGates::can_depart("signal", cell, {0, 1}, t, 32)) east.push_back(t);
  }
  EXPECT_EQ(south, (std::vector<int64_t>{0, 96, 192}));
  EXPECT_EQ(east, (std::vector<int64_t>{48, 144}));
  // A signal would refuse this leg at tick 40, since only phase 0 is allowed for it. An empty or
  // unknown kind holds nobody back.
  EXPECT_TRUE(TrafficGates::can_depart("", cell, {1, 0}, 40, 32));
  EXPECT_TRUE(TrafficGates::can_depart("bridge", cell, {1, 0}, 40, 32));
}

}  // namespace
}  // namespace velmor
