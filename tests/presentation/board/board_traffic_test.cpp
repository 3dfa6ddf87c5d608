/*
 * Drives the board's traffic layer on packaged levels and checks the nodes and materials it leaves
 * in the scene. The signal tests feed states from a VelmorTrafficSim into update_signal_lamps and
 * compare emission energies with the simulation or with TrafficGates, while the vehicle and
 * picking tests use hand-made states and positions. The lamp records are copied out of
 * signal_lamps, but a copy points at the same materials, so it still shows later updates.
 * show_level has to run first, because the nodes, lamps and telegraphs read afterwards exist only
 * once a level is on the board.
 */
#include "presentation/board/board_traffic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board_test_support.h"
#include "domain/traffic_gates.h"
#include "domain/traffic_lanes.h"
#include "domain/traffic_sim.h"
#include "engine/render/mesh_instance3d.h"

namespace velmor {
namespace {

using testing::BoardFixture;
using testing::packaged_level;

// Both energies are compared with ==, so a lamp at any other energy counts as unlit.
constexpr float LIT_POST = 0.85f;
constexpr float LIT_LENS = 0.9f;

// The lamp list mixes two record types in one variant; the records of the other type are skipped
// and list order is kept.
std::vector<StopPostLamp> stop_posts(const BoardTraffic& traffic) {
  std::vector<StopPostLamp> posts;
  for (const SignalLampRecord& r : traffic.signal_lamps()) {
    if (auto* p = std::get_if<StopPostLamp>(&r)) posts.push_back(*p);
  }
  return posts;
}
std::vector<SignalLens> lenses(const BoardTraffic& traffic) {
  std::vector<SignalLens> out;
  for (const SignalLampRecord& r : traffic.signal_lamps()) {
    if (auto* l = std::get_if<SignalLens>(&r)) out.push_back(*l);
  }
  return out;
}
// The index of the one lit lamp of a post, -1 for none.
int lit_lamp(const StopPostLamp& post) {
  int lit = -1;
  for (int k = 0; k < 3; ++k) {
    // A second lit lamp turns the answer into 99, which equals neither -1 nor an index from 0 to
    // 2, so a post showing two colours at once fails the comparison.
    if (post.materials[size_t(k)]->emission_energy == LIT_POST) lit = lit < 0 ? k : 99;
  }
  return lit;
}

TEST(BoardTraffic, StopPostLampsShowWhatTheSimulationSays) {
  const Json level = packaged_level("cidade_ponte_do_observatorio");
  ASSERT_FALSE(level.is_null());
  BoardFixture b;
  b.view->show_level(level);
  std::vector<StopPostLamp> posts = stop_posts(b.view->traffic());
  // An assertion that stops the test, as posts[0] is read from here on.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].vehicle, 0);
  EXPECT_NE(b.root()->find_child("TrafficSignal_0"), nullptr);
  EXPECT_EQ(lit_lamp(posts[0]), -1) << "unlit before the first session update";

  // Ticks where the simulation shows vehicle 0 red, yellow and green, and the lamp lit then.
  const VelmorTrafficSim sim(level);
  ASSERT_TRUE(sim.is_valid());
  // Counts the ticks per colour, so the loop can't pass without having met all three; a colour
  // never met reads as 0.
  std::map<TrafficSignal, int> seen;
  for (int64_t tick = 0; tick < 600; ++tick) {
    const std::vector<TrafficVehicleState> states = sim.states_at(tick);
    b.view->traffic().update_signal_lamps(states, tick);
    const TrafficSignal shown = states[0].signal;
    // Lamps run red, yellow, green from index 0, and a signal that is neither red nor yellow
    // expects lamp 2. states[0] is the right state because the post belongs to vehicle 0.
    const int expected = shown == TrafficSignal::RED ? 0 : shown == TrafficSignal::YELLOW ? 1 : 2;
    ASSERT_EQ(lit_lamp(posts[0]), expected) << "tick " << tick << " " << shown;
    ++seen[shown];
  }
  EXPECT_GT(seen[TrafficSignal::RED], 0);
  EXPECT_GT(seen[TrafficSignal::YELLOW], 0);
  EXPECT_GT(seen[TrafficSignal::GREEN], 0);

  // A vehicle held by a gate shows its own stop's green; states shorter than the lamp list
  // leave a post alone.
  TrafficVehicleState held;
  held.active = true;
  held.waiting = true;
  held.signal = TrafficSignal::RED;
  struct Case {
    TrafficWait reason;
    TrafficSignal shown;
  };
  // The raw signal stays RED in all three cases, so only the wait reason decides: STOP passes the
  // red through, the two gate waits turn it into green.
  for (const Case& c : {Case{TrafficWait::STOP, TrafficSignal::RED},
                        Case{TrafficWait::SIGNAL, TrafficSignal::GREEN},
                        Case{TrafficWait::CROSSWALK, TrafficSignal::GREEN}}) {
    held.wait_reason = c.reason;
    EXPECT_EQ(BoardTraffic::stop_post_signal(held), c.shown) << c.reason;
  }
  const int before = lit_lamp(posts[0]);
  // With no states at all, vehicle 0 has none to read, and its lamp must stay as the last tick
  // left it.
  b.view->traffic().update_signal_lamps({}, 0);
  EXPECT_EQ(lit_lamp(posts[0]), before);
}

TEST(BoardTraffic, AStopOnASignalCrossingHasNoPost) {
  Json level = packaged_level("cidade_avenida_do_semaforo");
  ASSERT_FALSE(level.is_null());
  // The first stop lies on the signal crossing at row 4, column 4, the second gives no cell. The
  // node name keeps the stop's place in the array: with stop 0 skipped, the other is still
  // TrafficSignal_1.
  level["traffic_stops"] = Json::array({Json{{"at", {4, 4}}, {"beats", 2}}, Json{{"beats", 2}}});
  BoardFixture b;
  b.view->show_level(level);
  EXPECT_EQ(b.root()->find_child("TrafficSignal_0"), nullptr) << "the crossing's own signal";
  // Without "at" the stop is the first waypoint, no crossing there.
  EXPECT_NE(b.root()->find_child("TrafficSignal_1"), nullptr);
}

TEST(BoardTraffic, SignalLensesFollowTheirCrossingsClockOnTheirAxis) {
  const Json level = packaged_level("cidade_avenida_do_semaforo");
  BoardFixture b(true);  // the kit's signal model with its named lenses
  b.view->show_level(level);
  std::vector<SignalLens> all = lenses(b.view->traffic());
  ASSERT_GE(all.size(), 6u) << "both axes, three colours each";
  // Keyed by heading row and colour: two axes times three colours gives exactly 6. A lens with a
  // third row value or an unknown colour would push the count past that.
  std::set<std::pair<int, std::string>> kinds;
  for (const SignalLens& l : all) {
    kinds.insert({l.heading.row, l.lens_color});
    EXPECT_EQ(l.gate_cell, (GridCell{4, 4}));
  }
  EXPECT_EQ(kinds.size(), 6u);
  // Lenses of one colour on one axis always show alike and share their material.
  std::map<std::pair<int, std::string>, std::set<const Material*>> materials;
  // Collects material addresses, so two equal but separate materials would count as 2.
  for (const SignalLens& l : all) materials[{l.heading.row, l.lens_color}].insert(l.lens.get());
  for (const auto& [kind, set] : materials) EXPECT_EQ(set.size(), 1u) << kind.second;

  const VelmorTrafficSim sim(level);
  for (int64_t tick = 0; tick < TrafficGates::PERIOD * 2; tick += 3) {
    b.view->traffic().update_signal_lamps(sim.states_at(tick), tick);
    for (const SignalLens& l : lenses(b.view->traffic())) {
      const std::string lit(TrafficGates::signal_color_at(l.gate_cell, l.heading, tick));
      // Compares two booleans, which checks both directions: the lens of the current colour is
      // lit, and the other two are not.
      EXPECT_EQ(l.lens->emission_energy == LIT_LENS, l.lens_color == lit)
          << "tick " << tick << " " << l.lens_color << " heading " << l.heading.row;
    }
    // The east-west phase is the north-south one 48 ticks later.
    EXPECT_EQ(TrafficGates::signal_color_at({4, 4}, {0, 1}, tick + 48),
              TrafficGates::signal_color_at({4, 4}, {-1, 0}, tick));
  }
  // Vehicles waiting at the crossing see red or yellow on their own axis.
  for (int64_t tick = 0; tick < 600; ++tick) {
    for (const TrafficVehicleState& s : sim.states_at(tick)) {
      if (!s.waiting || s.wait_reason != TrafficWait::SIGNAL) continue;
      // The gate clock is asked per axis, not per direction, so a vehicle heading {1, 0} is looked
      // up under {-1, 0} like one heading the other way.
      const GridCell axis = s.heading.row != 0 ? GridCell{-1, 0} : GridCell{0, 1};
      EXPECT_NE(TrafficGates::signal_color_at({4, 4}, axis, tick), "green") << tick;
    }
  }
}

TEST(BoardTraffic, VehiclesAndGuidesFollowTheStates) {
  const Json level = packaged_level("cidade_avenida_do_semaforo");
  BoardFixture b;
  b.view->show_level(level);
  BoardTraffic& traffic = b.view->traffic();
  ASSERT_EQ(b.state().traffic_nodes.size(), 2u);
  // Nodes, telegraphs and states share one index: entry 0 of each belongs to the same vehicle.
  const TrafficTelegraph& g = traffic.telegraphs()[0];
  Node3D* vehicle = b.state().traffic_nodes[0].get();

  // A quarter of the way from row 2 to row 3 in column 4. Rows run along z, so this vehicle drives
  // towards +z.
  TrafficVehicleState s;
  s.active = true;
  s.from = {2, 4};
  s.to = {3, 4};
  s.cell = s.from;
  s.heading = {1, 0};
  s.incoming = {1, 0};
  s.next_heading = {1, 0};
  s.progress = 0.25;
  TrafficVehicleState other = s;
  other.active = false;

  struct Case {
    const char* name;
    bool waiting;
    TrafficSignal signal;
    bool ring, wake;
    Color arrow;
  };
  // The ring needs a vehicle that moves or is about to, the wake one that moves now. Red hides
  // both, while yellow brings back the ring alone and recolours the arrow.
  for (const Case& c :
       {Case{"moving", false, TrafficSignal::NONE, true, true, BoardTraffic::ARROW_COLOR},
        Case{"waiting at red", true, TrafficSignal::RED, false, false, BoardTraffic::ARROW_COLOR},
        Case{"last beat of a wait", true, TrafficSignal::YELLOW, true, false,
             BoardTraffic::ARROW_YELLOW_COLOR}}) {
    s.waiting = c.waiting;
    s.signal = c.signal;
    traffic.update_traffic({s, other});
    const glm::vec3 at = b.view->primitives().road_pose_position(TrafficLanes::traffic_pose(s));
    EXPECT_EQ(vehicle->position(), at) << c.name;
    EXPECT_TRUE(vehicle->visible());
    EXPECT_TRUE(g.arrow.get()->visible()) << c.name;
    EXPECT_EQ(g.arrow_mat->albedo, c.arrow) << c.name;
    EXPECT_EQ(g.warning.get()->visible(), c.ring) << c.name;
    EXPECT_EQ(g.wake[0].get()->visible(), c.wake) << c.name;
    // The ring lies on the cell being entered, not under the vehicle. Only x and z are compared;
    // its height is left open.
    EXPECT_EQ(g.warning.get()->position().x, b.state().world(s.to).x);
    EXPECT_EQ(g.warning.get()->position().z, b.state().world(s.to).z);
  }
  // Wake dots trail behind along the incoming direction.
  s.waiting = false;
  traffic.update_traffic({s});
  // Driving towards +z, behind means a smaller z, so the second dot sits 0.92 below the vehicle's
  // z.
  EXPECT_NEAR(g.wake[1].get()->position().z, vehicle->position().z - 0.92f, 1e-5);
  // An inactive vehicle hides with every guide.
  const TrafficTelegraph& h = traffic.telegraphs()[1];
  EXPECT_FALSE(b.state().traffic_nodes[1].get()->visible());
  for (const NodeRef<Node3D>& n : {h.arrow, h.warning, h.circuit, h.wake[0], h.wake[1]}) {
    EXPECT_FALSE(n.get()->visible());
  }

  // Circuits: on pause, for the hovered or selected vehicle, or all with the switch.
  struct Circuit {
    bool paused;
    int hovered, selected;
    bool all;
    bool shown;
  };
  // The circuit watched is vehicle 0's. Hovering 1 while 0 is selected still shows it, hovering
  // and selecting 1 does not, and -1 stands for no vehicle. Each case sets all the switches, so
  // nothing carries over from the one before.
  for (const Circuit& c :
       {Circuit{false, -1, -1, false, false}, Circuit{true, -1, -1, false, true},
        Circuit{false, 0, -1, false, true}, Circuit{false, 1, 0, false, true},
        Circuit{false, 1, 1, false, false}, Circuit{false, -1, -1, true, true}}) {
    b.state().hovered_traffic_index = c.hovered;
    b.state().selected_traffic_index = c.selected;
    traffic.set_traffic_routes_visible(c.all);
    traffic.update_traffic({s}, c.paused);
    EXPECT_EQ(g.circuit.get()->visible(), c.shown)
        << c.paused << " " << c.hovered << " " << c.selected << " " << c.all;
  }
}

TEST(BoardTraffic, PickingTakesTheNearestShownVehicleAndTiesKeepTheLowerIndex) {
  Json level = packaged_level("cidade_avenida_do_semaforo");
  BoardFixture b;
  b.view->show_level(level);
  // Straight down over the board's origin: the screen centre meets the pick plane at (0, 0).
  Camera3D* camera = b.state().camera.get();
  ASSERT_NE(camera, nullptr);
  camera->set_orthogonal(20.0f, 0.05f, 100.0f);
  // The small z offset keeps the view from being exactly vertical, where a look-at with a vertical
  // up vector has no defined roll.
  camera->look_at_from_position({0.0f, 30.0f, 0.001f}, {0.0f, 0.0f, 0.0f});
  const glm::vec2 centre = b.state().viewport_size * 0.5f;
  Node3D* first = b.state().traffic_nodes[0].get();
  Node3D* second = b.state().traffic_nodes[1].get();

  struct Case {
    const char* name;
    glm::vec3 first, second;
    bool second_shown;
    int picked;
  };
  const float y = 0.3775f;
  // Distances are measured on the ground plane from (0, 0). The second case compares 1.0 with 0.6
  // and takes index 1; hiding that vehicle leaves index 0 at 1.0. The reach therefore ends above
  // 1.0 and no later than 1.15. In the last case y is 5, yet only the 0.5 along z counts.
  const std::vector<Case> cases = {
      {"a tie at 1.0", {1.0f, y, 0.0f}, {-1.0f, y, 0.0f}, true, 0},
      {"the nearer", {1.0f, y, 0.0f}, {0.0f, y, 0.6f}, true, 1},
      {"a hidden vehicle is not picked", {1.0f, y, 0.0f}, {0.0f, y, 0.6f}, false, 0},
      {"1.15 away is too far", {1.15f, y, 0.0f}, {0.0f, y, 1.2f}, true, -1},
      {"height does not count", {0.0f, 5.0f, 0.5f}, {3.0f, y, 0.0f}, true, 0},
  };
  // Positions are set on the nodes directly, with no update_traffic in between, since that would
  // place the vehicles by their states again.
  for (const Case& c : cases) {
    first->set_position(c.first);
    second->set_position(c.second);
    second->set_visible(c.second_shown);
    EXPECT_EQ(b.view->traffic().pick_traffic_vehicle(centre), c.picked) << c.name;
  }
  // A tap selects, the same tap again clears, a tap on empty ground clears.
  first->set_position({0.2f, y, 0.0f});
  b.view->traffic().tap_traffic_vehicle(centre);
  EXPECT_EQ(b.state().selected_traffic_index, 0);
  b.view->traffic().tap_traffic_vehicle(centre);
  EXPECT_EQ(b.state().selected_traffic_index, -1);
  // Selects once more, so that the tap on empty ground below has a selection to clear.
  b.view->traffic().tap_traffic_vehicle(centre);
  first->set_position({9.0f, y, 9.0f});
  b.view->traffic().tap_traffic_vehicle(centre);
  EXPECT_EQ(b.state().selected_traffic_index, -1);

  // Nothing is picked while a level builds.
  first->set_position({0.0f, y, 0.0f});
  auto answer = b.start(b.view->show_level_incremental(level));
  EXPECT_EQ(b.view->traffic().pick_traffic_vehicle(centre), -1);
  // Lets the build run to its end before the fixture is torn down.
  b.frames_until(answer);
}

}  // namespace
}  // namespace velmor
