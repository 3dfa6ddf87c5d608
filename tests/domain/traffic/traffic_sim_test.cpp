/*
 * Checks the simulation that turns a level's traffic keys into per-vehicle timetables and tells
 * where a vehicle is at a given tick and fraction of a tick. The constructor reads the level;
 * state_at is then asked for ticks that may be negative or very distant. One beat is four ticks.
 * Vehicles that meet no gate repeat a plain period of moves plus any timed stop, while those that
 * meet signals or crosswalks follow a gate_schedule made of a lead-in and a repeating part. Small
 * boards check exact numbers, and gated_city checks general rules over many vehicles.
 */
#include "domain/traffic_sim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/traffic_gates.h"
#include "domain/traffic_lanes.h"

namespace velmor {
namespace {

using Cells = std::vector<GridCell>;
const GridCell NORTH{-1, 0}, EAST{0, 1}, SOUTH{1, 0}, WEST{0, -1}, NONE{0, 0};

// An open 3 x 3 board with the given keys added.
Json level_with(const char* extra) {
  Json level = Json::parse(R"({"rows": 3, "cols": 3})");
  level.update(Json::parse(extra));
  return level;
}

std::string where(int64_t tick, double frac = 0.0) {
  return "tick " + std::to_string(tick) + " frac " + std::to_string(frac);
}

TEST(VelmorTrafficSim, PaceFromTheLevelAndEachVehicle) {
  struct Case {
    const char* label;
    const char* keys;
    int64_t leg_ticks;
  };
  // Expected ticks are whole beats times 4, with beats held to 1 through 8: the default 2 gives 8,
  // 3 gives 12, and 20 is cut to 8 and gives 32. A vehicle's own pace wins over traffic_beats,
  // which wins over traffic_interval; a null entry falls back to the level's pace.
  for (const Case& c : std::vector<Case>{
           {"no pace keys", "{}", 8},
           {"interval 0.24 s, half a beat rounds up", R"({"traffic_interval": 0.24})", 4},
           {"interval 4 s", R"({"traffic_interval": 4.0})", 32},
           {"interval clamped", R"({"traffic_interval": 10.0})", 32},
           {"tiny interval clamped", R"({"traffic_interval": 0.01})", 4},
           {"level beats win over interval", R"({"traffic_beats": 3, "traffic_interval": 4.0})",
            12},
           {"level beats clamped", R"({"traffic_beats": 0})", 4},
           {"vehicle pace", R"({"traffic_beats": 3, "traffic_beats_each": [5]})", 20},
           {"vehicle pace clamped", R"({"traffic_beats_each": [20]})", 32},
           {"null vehicle pace means default",
            R"({"traffic_beats": 3, "traffic_beats_each": [null]})", 12},
           {"fractional vehicle pace truncated", R"({"traffic_beats_each": [2.9]})", 8},
       }) {
    Json level = level_with(c.keys);
    level["traffic"] = Json::parse("[[[0,0],[0,2]]]");
    VelmorTrafficSim sim(level);
    ASSERT_EQ(sim.vehicle_count(), 1) << c.label;
    EXPECT_EQ(sim.vehicles()[0].leg_ticks, c.leg_ticks) << c.label;
    EXPECT_TRUE(sim.is_valid()) << c.label;
  }
}

TEST(VelmorTrafficSim, OffsetsInBeatsWrapIntoThePeriod) {
  // 4-cell cycle at 2 beats: period 32.
  struct Case {
    const char* offsets;
    int64_t offset_ticks;
  };
  // Offsets become ticks, are rounded, then wrapped to 0 through period - 1: -1 beat is -4 ticks,
  // so 28; 9 beats is 36, so 4; -0.125 beat is -0.5 tick, rounded to -1, so 31. Null and missing
  // entries mean no offset.
  for (const Case& c : std::vector<Case>{{"[0.25]", 1},
                                         {"[-1]", 28},
                                         {"[9]", 4},
                                         {"[0.125]", 1},  // half a tick rounds away from zero
                                         {"[-0.125]", 31},
                                         {"[null]", 0},
                                         {"[]", 0}}) {
    Json level = level_with(R"({"traffic": [[[0,0],[0,1],[1,1],[1,0]]]})");
    level["traffic_offsets"] = Json::parse(c.offsets);
    VelmorTrafficSim sim(level);
    ASSERT_EQ(sim.vehicles()[0].period_ticks, 32) << c.offsets;
    EXPECT_EQ(sim.vehicles()[0].offset_ticks, c.offset_ticks) << c.offsets;
  }
}

// Everything but the vehicle number, so two vehicles' states can be compared.
std::string place(const TrafficVehicleState& s) {
  Json j = s.to_json();
  j.erase("index");
  return j.dump();
}

TEST(VelmorTrafficSim, OffsetMeansHowFarIntoTheTimetableAtTickZero) {
  Json level = level_with(R"({"traffic": [[[0,0],[0,1],[1,1],[1,0]], [[0,0],[0,1],[1,1],[1,0]]],
                              "traffic_offsets": [0, 1.5]})");
  VelmorTrafficSim sim(level);
  // 1.5 beats is 6 ticks, so vehicle 1 at tick t must be where vehicle 0 is at t + 6, also before
  // tick 0.
  ASSERT_EQ(sim.vehicles()[1].offset_ticks, 6);
  for (int64_t tick : {-40, -1, 0, 5, 31, 1000}) {
    EXPECT_EQ(place(sim.state_at(1, tick, 0.25)), place(sim.state_at(0, tick + 6, 0.25)))
        << where(tick);
  }
}

// One checkpoint of a timetable. While a vehicle waits, from and to already describe the move that
// follows, with progress 0.
struct Expected {
  int64_t tick;
  double frac;
  GridCell from, to;
  double progress;
  const char* wait_reason;
  const char* signal;
};

void expect_states(const VelmorTrafficSim& sim, int index, const std::vector<Expected>& rows) {
  for (const Expected& e : rows) {
    TrafficVehicleState s = sim.state_at(index, e.tick, e.frac);
    std::string at = where(e.tick, e.frac);
    EXPECT_TRUE(s.active) << at;
    EXPECT_EQ(s.from, e.from) << at;
    EXPECT_EQ(s.to, e.to) << at;
    EXPECT_NEAR(s.progress, e.progress, 1e-12) << at;
    EXPECT_EQ(traffic_wait_name(s.wait_reason), e.wait_reason) << at;
    // Wrapping in std::string compares the text; two bare char pointers would be compared by
    // address.
    EXPECT_EQ(s.waiting, std::string(e.wait_reason) != "") << at;
    EXPECT_EQ(traffic_signal_name(s.signal), e.signal) << at;
    // The occupied cell changes over at half a move, with exactly 0.5 already counting as the new
    // cell.
    EXPECT_EQ(s.cell, s.progress < 0.5 ? s.from : s.to) << at;
    // A waiting vehicle still faces the way it arrived, although from and to point along its next
    // move.
    EXPECT_EQ(s.heading, s.waiting ? s.incoming : s.to - s.from) << at;
  }
}

TEST(VelmorTrafficSim, TimedStopHoldsOnItsCell) {
  // 4-cell cycle, 2-beat legs, a 4-beat stop at the third cell: period 48.
  Json level = level_with(R"({"traffic": [[[0,0],[0,1],[1,1],[1,0]]],
                              "traffic_stops": [{"at": [1,1], "beats": 4}]})");
  VelmorTrafficSim sim(level);
  ASSERT_TRUE(sim.is_valid());
  // Moves take 8 ticks and the stop 16, so the period is 4 * 8 + 16 = 48. With no gate on the
  // route the schedule stays empty.
  const auto& v = sim.vehicles()[0];
  EXPECT_EQ(v.stop_index, 2);
  EXPECT_EQ(v.stop_ticks, 16);
  EXPECT_EQ(v.period_ticks, 48);
  EXPECT_TRUE(v.gate_schedule.empty());
  // The stop fills ticks 16 to 31 and turns yellow for its last beat, from 28. Progress is (ticks
  // since the move began + frac) / 8: at 44.5 the last move has run 4.5 ticks, giving 0.5625. A
  // frac of 1.0 belongs to the move that is ending, so tick 7 reaches progress 1 and tick 8 starts
  // the next move at 0. Tick -32 wraps to 16, and 48 * 20833 + 20 to 20.
  expect_states(sim, 0,
                {{0, 0.0, {0, 0}, {0, 1}, 0.0, "", "green"},
                 {7, 1.0, {0, 0}, {0, 1}, 1.0, "", "green"},
                 {8, 0.0, {0, 1}, {1, 1}, 0.0, "", "green"},
                 {12, 0.0, {0, 1}, {1, 1}, 0.5, "", "green"},
                 {15, 1.0, {0, 1}, {1, 1}, 1.0, "", "green"},
                 {16, 0.0, {1, 1}, {1, 0}, 0.0, "stop", "red"},
                 {27, 0.0, {1, 1}, {1, 0}, 0.0, "stop", "red"},
                 {27, 0.5, {1, 1}, {1, 0}, 0.0, "stop", "red"},
                 {28, 0.0, {1, 1}, {1, 0}, 0.0, "stop", "yellow"},
                 {31, 1.0, {1, 1}, {1, 0}, 0.0, "stop", "yellow"},
                 {32, 0.0, {1, 1}, {1, 0}, 0.0, "", "green"},
                 {44, 0.5, {1, 0}, {0, 0}, 0.5625, "", "green"},
                 {47, 1.0, {1, 0}, {0, 0}, 1.0, "", "green"},
                 {48, 0.0, {0, 0}, {0, 1}, 0.0, "", "green"},
                 {-32, 0.0, {1, 1}, {1, 0}, 0.0, "stop", "red"},
                 {-1, 0.5, {1, 0}, {0, 0}, 0.9375, "", "green"},
                 {48 * 20833 + 20, 0.0, {1, 1}, {1, 0}, 0.0, "stop", "red"}});
  TrafficVehicleState waiting = sim.state_at(0, 20);
  EXPECT_EQ(waiting.incoming, SOUTH);
  EXPECT_EQ(waiting.heading, SOUTH);
  // next_heading looks past the pending move: after going from (1, 1) to (1, 0) the vehicle turns
  // north to (0, 0).
  EXPECT_EQ(waiting.next_heading, NORTH);
}

Json signal_shuttle() {
  return level_with(R"({"road_features": [{"at": [1,1], "kind": "signal"}],
                        "traffic": [[[1,0],[1,2]]]})");
}

TEST(VelmorTrafficSim, SignalShuttleRepeatsEvery96TicksFromTick24) {
  VelmorTrafficSim sim(signal_shuttle());
  ASSERT_TRUE(sim.is_valid());
  const auto& v = sim.vehicles()[0];
  EXPECT_EQ(v.cycle, (Cells{{1, 0}, {1, 1}, {1, 2}, {1, 1}}));
  // index is the position in the cycle the vehicle waits on or leaves; end is exclusive and equals
  // the next segment's start.
  struct Seg {
    int64_t start, end;
    int index;
    const char* wait;
  };
  // The vehicle waits on (1, 0) to enter the signal cell, then takes 8 ticks per move. The first
  // wait lasts 16 ticks and the repeating one 64, yet both departures, at 16 and 112, lie one
  // 96-tick period apart. Segments from 24 to 120 are the part that repeats.
  std::vector<Seg> expected = {{0, 16, 0, "signal"}, {16, 24, 0, ""}, {24, 32, 1, ""},
                               {32, 40, 2, ""},      {40, 48, 3, ""}, {48, 112, 0, "signal"},
                               {112, 120, 0, ""}};
  ASSERT_EQ(v.gate_schedule.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(v.gate_schedule[i].start, expected[i].start) << i;
    EXPECT_EQ(v.gate_schedule[i].end, expected[i].end) << i;
    EXPECT_EQ(v.gate_schedule[i].index, expected[i].index) << i;
    EXPECT_EQ(traffic_wait_name(v.gate_schedule[i].wait), expected[i].wait) << i;
  }
  EXPECT_EQ(v.gate_repeat_from, 24);
  EXPECT_EQ(v.period_ticks, 96);

  // Ticks before the timetable hold the first segment instead of wrapping. Distant ticks fold into
  // the repeating part: 1000000 - 24 leaves 40 after whole periods of 96, which is tick 64, inside
  // the long wait. This vehicle has no timed stop and shows none while moving, where one with a
  // stop shows green.
  expect_states(sim, 0,
                {{0, 0.0, {1, 0}, {1, 1}, 0.0, "signal", "red"},
                 {-50, 0.0, {1, 0}, {1, 1}, 0.0, "signal", "red"},  // before the timetable
                 {11, 0.5, {1, 0}, {1, 1}, 0.0, "signal", "red"},
                 {12, 0.0, {1, 0}, {1, 1}, 0.0, "signal", "yellow"},
                 {16, 0.0, {1, 0}, {1, 1}, 0.0, "", "none"},
                 {23, 1.0, {1, 0}, {1, 1}, 1.0, "", "none"},
                 {24, 0.0, {1, 1}, {1, 2}, 0.0, "", "none"},
                 {32, 0.0, {1, 2}, {1, 1}, 0.0, "", "none"},  // passes the signal without waiting
                 {48, 0.0, {1, 0}, {1, 1}, 0.0, "signal", "red"},
                 {107, 0.0, {1, 0}, {1, 1}, 0.0, "signal", "red"},
                 {108, 0.0, {1, 0}, {1, 1}, 0.0, "signal", "yellow"},
                 {112, 0.0, {1, 0}, {1, 1}, 0.0, "", "none"},
                 {120, 0.0, {1, 1}, {1, 2}, 0.0, "", "none"},
                 {1000000, 0.0, {1, 0}, {1, 1}, 0.0, "signal", "red"}});
  // Three periods are compared half a tick in with the next repeat, and on the tick with one about
  // a million ticks away, so drift in the folding would show.
  for (int64_t tick = 24; tick < 24 + 3 * 96; ++tick) {
    EXPECT_EQ(place(sim.state_at(0, tick, 0.5)), place(sim.state_at(0, tick + 96, 0.5)))
        << where(tick);
    EXPECT_EQ(place(sim.state_at(0, tick)), place(sim.state_at(0, tick + 96 * 10417)))
        << where(tick);
  }
}

TEST(VelmorTrafficSim, TwoCellCycleMakesUTurns) {
  VelmorTrafficSim sim(level_with(R"({"traffic": [[[1,1],[1,2]]]})"));
  TrafficVehicleState s = sim.state_at(0, 0);
  EXPECT_EQ(s.incoming, WEST);
  EXPECT_EQ(s.heading, EAST);
  EXPECT_EQ(s.next_heading, WEST);
  // The vehicle arrived at (1, 1) heading west, so its eastward move opens on the westbound lane,
  // at y = 2 - 0.24, still facing west.
  LanePose start = TrafficLanes::traffic_pose(s);
  EXPECT_NEAR(start.x, 2.0, 1e-9);
  EXPECT_NEAR(start.y, 2.0 - 0.24, 1e-9);
  EXPECT_NEAR(start.tangent_x, -1.0, 1e-9);
  TrafficVehicleState back = sim.state_at(0, 8);
  EXPECT_EQ(back.from, (GridCell{1, 2}));
  EXPECT_EQ(back.incoming, EAST);
  EXPECT_EQ(back.heading, WEST);
}

TEST(VelmorTrafficSim, FaultyVehiclesBecomeInactiveWithAnErrorText) {
  // The walls cut (0, 0) off, so vehicle 0 has no route; vehicle 1 has one waypoint and vehicle 3
  // no list. Vehicles 2 and 4 have good cycles but stops that are not on them. Vehicle 5 is sound:
  // its stop, written 2.0 and 1.0, still matches cell (2, 1).
  Json level = Json::parse(R"({"rows": 3, "cols": 3, "walls": [[0,1],[1,0]],
      "traffic": [[[0,0],[2,2]], [[1,1]], [[1,1],[1,2]], "x", [[2,2],[2,1],[2,2]], [[1,1],[2,1]]],
      "traffic_types": ["bus", "taxi", "bike", 7],
      "traffic_stops": [null, null, {"at": [2, 2], "beats": 2}, null, {"at": "here"},
                        {"at": [2.0, 1.0], "beats": 40}]})");
  VelmorTrafficSim sim(level);
  EXPECT_FALSE(sim.is_valid());
  // Broken vehicles keep their slot, so indices still line up with the level's lists.
  EXPECT_EQ(sim.vehicle_count(), 6);
  // Texts are compared word for word and in vehicle order, so rewording a message or reordering
  // the checks breaks this.
  EXPECT_EQ(sim.errors(), (std::vector<std::string>{
                              "Trânsito 0: ciclo inválido (menos de 2 células alcançáveis).",
                              "Trânsito 1: ciclo inválido (menos de 2 células alcançáveis).",
                              "Trânsito 2: a parada (2, 2) não pertence ao ciclo.",
                              "Trânsito 3: ciclo inválido (menos de 2 células alcançáveis).",
                              "Trânsito 4: a parada \"here\" não pertence ao ciclo.",
                          }));
  // An inactive state keeps its index and kind but carries -9999 for its cells and zero headings.
  EXPECT_EQ(sim.state_at(0, 17, 0.5).to_json(), Json::parse(R"({"index": 0, "active": false,
      "from": [-9999,-9999], "to": [-9999,-9999], "cell": [-9999,-9999], "progress": 0.0,
      "heading": [0,0], "incoming": [0,0], "waiting": false, "signal": "none", "kind": "bus"})"));
  // A kind that is not text, as here, or that is missing from the list, as for vehicle 4, falls
  // back to car.
  EXPECT_EQ(sim.state_at(3, 0).kind, "car");
  EXPECT_FALSE(sim.state_at(1, 0).active);
  // Vehicles past a bad one still drive; a bad stop only drops the stop.
  TrafficVehicleState bike = sim.state_at(2, 0);
  EXPECT_TRUE(bike.active);
  EXPECT_EQ(bike.kind, "bike");
  EXPECT_EQ(bike.signal, TrafficSignal::NONE);
  EXPECT_EQ(sim.vehicles()[2].stop_index, -1);
  // Two moves of 8 ticks; the rejected stop adds nothing.
  EXPECT_EQ(sim.vehicles()[2].period_ticks, 16);
  EXPECT_EQ(sim.state_at(4, 0).kind, "car");
  const auto& last = sim.vehicles()[5];
  EXPECT_EQ(last.stop_index, 1);
  EXPECT_EQ(last.stop_ticks, 128);  // beats clamped to 32
  // An index that names no vehicle is simply inactive.
  EXPECT_FALSE(sim.state_at(99, 0).active);
  EXPECT_FALSE(sim.state_at(-1, 0).active);
}

TEST(VelmorTrafficSim, StopDefaultsAndRepeatedStopCell) {
  // The cycle visits (2,0) twice; the stop is held at its first visit.
  Json level = level_with(R"({"traffic": [[[0,0],[2,2]], [[0,0],[2,2]], [[0,0],[2,2]]],
      "traffic_stops": [{"at": [2,0]}, {"beats": 1, "at": null}, {}]})");
  VelmorTrafficSim sim(level);
  ASSERT_TRUE(sim.is_valid());
  // Two corners on an open board give 8 cells, with (2, 0) at positions 2 and 6. The stop counts
  // once and lasts 4 beats by default, so the period is 8 * 8 + 16 = 80. With at null or absent
  // the stop falls on the first cell, and an empty object is enough to ask for one.
  EXPECT_EQ(sim.vehicles()[0].cycle.size(), 8u);
  EXPECT_EQ(sim.vehicles()[0].stop_index, 2);
  EXPECT_EQ(sim.vehicles()[0].stop_ticks, 16);
  EXPECT_EQ(sim.vehicles()[0].period_ticks, 80);
  EXPECT_EQ(sim.vehicles()[1].stop_index, 0);
  EXPECT_EQ(sim.vehicles()[1].stop_ticks, 4);
  EXPECT_EQ(sim.vehicles()[2].stop_index, 0);
  EXPECT_EQ(sim.vehicles()[2].stop_ticks, 16);
  // A one-beat stop consists only of its last beat, so it shows yellow from its first tick.
  expect_states(sim, 1,
                {{0, 0.0, {0, 0}, {1, 0}, 0.0, "stop", "yellow"},
                 {4, 0.0, {0, 0}, {1, 0}, 0.0, "", "green"}});
}

TEST(VelmorTrafficSim, EmptyOrMissingTraffic) {
  // Having no traffic is valid, even when the key holds something other than a list.
  for (const char* keys : {"{}", R"({"traffic": "x"})", R"({"traffic": []})"}) {
    VelmorTrafficSim sim(level_with(keys));
    EXPECT_EQ(sim.vehicle_count(), 0) << keys;
    EXPECT_TRUE(sim.is_valid()) << keys;
    EXPECT_TRUE(sim.states_at(10).empty()) << keys;
  }
}

// A 10 x 10 grid of streets (rows and columns 0, 3, 6, 9) with signals on four crossings and
// crosswalks on five straights, crossed by vehicles of every pace and several offsets.
Json gated_city() {
  Json level = Json::parse(R"({"rows": 10, "cols": 10,
      "road_features": [{"at": [3,3], "kind": "signal"}, {"at": [3,6], "kind": "signal"},
                        {"at": [6,3], "kind": "signal"}, {"at": [6,6], "kind": "signal"},
                        {"at": [1,3], "kind": "crosswalk"}, {"at": [3,5], "kind": "crosswalk"},
                        {"at": [7,6], "kind": "crosswalk"}, {"at": [9,1], "kind": "crosswalk"},
                        {"at": [4,0], "kind": "crosswalk"}]})");
  Json walls = Json::array();
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      // Cells whose row and column both miss a multiple of 3 become walls, which leaves four
      // streets each way.
      if (r % 3 != 0 && c % 3 != 0) walls.push_back({r, c});
    }
  }
  level["walls"] = walls;
  Json traffic = Json::array(), beats = Json::array(), offsets = Json::array(),
       stops = Json::array();
  const char* cycles[] = {
      "[[0,0],[0,9],[9,9],[9,0]]", "[[3,0],[3,9]]",      "[[0,3],[9,3]]", "[[6,9],[6,0]]",
      "[[3,3],[3,6],[6,6],[6,3]]", "[[0,0],[6,6],[9,9]]"};
  // Eight paces times six cycles give 48 vehicles, and a vehicle's index is 6 * (pace - 1) + k.
  // The tests that step through indices depend on this layout for their coverage.
  for (int pace = 1; pace <= 8; ++pace) {
    for (int k = 0; k < 6; ++k) {
      traffic.push_back(Json::parse(cycles[k]));
      beats.push_back(pace);
      // Offsets run from -8 beats (pace 8, k = 0) to 12.75 beats (pace 1, k = 5), so both signs
      // are wrapped.
      offsets.push_back(k * 2.75 - pace);
      // Vehicles with k 0 or 3 get a timed stop; at is left out, which puts it on the first cell
      // of the cycle.
      stops.push_back(k % 3 == 0 ? Json({{"beats", pace + k}}) : Json());
    }
  }
  level["traffic"] = traffic;
  level["traffic_beats_each"] = beats;
  level["traffic_offsets"] = offsets;
  level["traffic_stops"] = stops;
  return level;
}

TEST(VelmorTrafficSim, GateSchedulesObeyEveryGate) {
  Json level = gated_city();
  TrafficGateMap gates = TrafficGates::road_gates(level);
  ASSERT_EQ(gates.size(), 9u);
  VelmorTrafficSim sim(level);
  // The message is evaluated only when the assertion fails, so front is not called on the empty
  // list of a valid simulation.
  ASSERT_TRUE(sim.is_valid()) << sim.errors().front();
  int waits = 0;
  for (const auto& v : sim.vehicles()) {
    ASSERT_FALSE(v.gate_schedule.empty());
    // The schedule starts offset_ticks before tick 0, so at tick 0 the vehicle is already that far
    // into it.
    EXPECT_EQ(v.gate_schedule.front().start, -v.offset_ticks);
    // Gates run on a clock of their own. If the repeat were not a whole number of gate periods,
    // the vehicle would meet them at another phase each time and the stored waits would no longer
    // fit.
    EXPECT_EQ(v.period_ticks % TrafficGates::PERIOD, 0);
    // The table holds the lead-in plus exactly one period, so later ticks can be folded back into
    // it.
    EXPECT_EQ(v.gate_schedule.back().end, v.gate_repeat_from + v.period_ticks);
    const size_t len = v.cycle.size();
    for (size_t i = 0; i < v.gate_schedule.size(); ++i) {
      const auto& seg = v.gate_schedule[i];
      // Segments that join exactly and are never empty put each tick of the table in just one of
      // them.
      if (i > 0) {
        EXPECT_EQ(seg.start, v.gate_schedule[i - 1].end);
      }
      EXPECT_LT(seg.start, seg.end);
      GridCell from = v.cycle[static_cast<size_t>(seg.index)];
      GridCell to = v.cycle[(static_cast<size_t>(seg.index) + 1) % len];
      GridCell heading = to - from;
      // Gates are looked up at the cell being entered, because a vehicle waits in the cell before
      // the gate.
      auto gate = gates.find(to);
      const std::string_view wait = traffic_wait_name(seg.wait);
      if (seg.wait == TrafficWait::SIGNAL || seg.wait == TrafficWait::CROSSWALK) {
        ++waits;
        ASSERT_NE(gate, gates.end());
        EXPECT_EQ(gate->second.kind, wait);
        // The wait is as short as the gate allows.
        for (int64_t t = seg.start; t < seg.end; ++t) {
          EXPECT_FALSE(TrafficGates::can_depart(wait, to, heading, t, v.leg_ticks));
        }
      }
      // Only moves into a gate cell go on from here; waits and moves into ordinary cells have
      // nothing more to check.
      if (seg.wait != TrafficWait::NONE || gate == gates.end()) continue;
      if (gate->second.kind == "signal") {
        // Green on departure, and cross traffic stays red until the vehicle is half a leg
        // into the crossing.
        EXPECT_EQ(TrafficGates::signal_color_at(to, heading, seg.start), "green");
        // Swapping row and col turns the heading by a right angle: EAST {0, 1} becomes {1, 0}.
        GridCell cross{heading.col, heading.row};
        for (int64_t t = seg.start; t < seg.end + v.leg_ticks / 2; ++t) {
          EXPECT_EQ(TrafficGates::signal_color_at(to, cross, t), "red") << t;
        }
      } else {
        // A crosswalk is judged on arrival: nobody may be crossing at the tick when the move into
        // its cell ends.
        EXPECT_FALSE(TrafficGates::pedestrian_crossing_at(to, seg.end));
      }
    }
  }
  // Keeps the loop above from passing merely because hardly any vehicle had to wait.
  EXPECT_GT(waits, 50);
}

TEST(VelmorTrafficSim, StatesRepeatWithThePeriodAtAnyDistance) {
  VelmorTrafficSim sim(gated_city());
  // A step of 5 against six cycles per pace reaches every route: indices 0, 5, 10, 15, 20 and 25
  // have k = 0, 5, 4, 3, 2 and 1.
  for (int i = 0; i < sim.vehicle_count(); i += 5) {
    const auto& v = sim.vehicles()[static_cast<size_t>(i)];
    // The lead-in is not part of the repeat, so sampling starts where the repeating part does.
    for (int64_t tick = v.gate_repeat_from; tick < v.gate_repeat_from + 200; tick += 7) {
      EXPECT_EQ(place(sim.state_at(i, tick, 0.3)),
                place(sim.state_at(i, tick + v.period_ticks * 10007, 0.3)))
          << i << " " << where(tick);
    }
  }
  // With no gates the period is 8 moves of 8 ticks plus 12 for the stop, 76 in all, and the repeat
  // holds for negative ticks as well.
  VelmorTrafficSim plain(level_with(R"({"traffic": [[[0,0],[2,2]]], "traffic_offsets": [3.5],
                                        "traffic_stops": [{"at": [2,2], "beats": 3}]})"));
  const int64_t period = plain.vehicles()[0].period_ticks;
  ASSERT_EQ(period, 76);
  for (int64_t tick = -300; tick < 300; tick += 5) {
    EXPECT_EQ(place(plain.state_at(0, tick, 0.75)),
              place(plain.state_at(0, tick + period * 1000003, 0.75)))
        << where(tick);
  }
}

// The end of one tick is the start of the next: poses never jump, at the ends of moves, stops,
// gate waits or the repeat of a timetable.
TEST(VelmorTrafficSim, PosesAreContinuousFromTickToTick) {
  VelmorTrafficSim sim(gated_city());
  // A step of 3 picks k = 0 and 3 at all eight paces: the vehicles that have a timed stop as well
  // as gates on their route.
  for (int i = 0; i < sim.vehicle_count(); i += 3) {
    for (int64_t tick = -40; tick < 400; ++tick) {
      // The two poses agree at turns because each move ends halfway round the arc, where the next
      // begins, and at waits because the pending move is held at progress 0. Tangents are compared
      // too, so a vehicle may not snap to a new direction between ticks.
      LanePose end = TrafficLanes::traffic_pose(sim.state_at(i, tick, 1.0));
      LanePose next = TrafficLanes::traffic_pose(sim.state_at(i, tick + 1, 0.0));
      ASSERT_NEAR(end.x, next.x, 1e-9) << i << " " << where(tick);
      ASSERT_NEAR(end.y, next.y, 1e-9) << i << " " << where(tick);
      ASSERT_NEAR(end.tangent_x, next.tangent_x, 1e-9) << i << " " << where(tick);
      ASSERT_NEAR(end.tangent_y, next.tangent_y, 1e-9) << i << " " << where(tick);
    }
  }
}

}  // namespace
}  // namespace velmor
