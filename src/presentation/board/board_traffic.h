#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/traffic_vehicle_state.h"
#include "engine/core/color.h"
#include "engine/core/input_event.h"
#include "engine/render/material.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_state.h"

namespace velmor {

class VelmorBoardView;

// The three lamps of a vehicle's own timed-stop post.
struct StopPostLamp {
  std::array<std::shared_ptr<StandardMaterial>, 3> materials;  // red, amber, green
  std::array<Color, 3> colors;
  int vehicle = 0;
};
// One lens of a signal-crossing model, lit from the crossing's gate clock.
struct SignalLens {
  GridCell gate_cell;
  GridCell heading;        // (-1, 0) serves the north-south axis, (0, 1) the east-west one
  std::string lens_color;  // "red", "yellow" or "green": the lens's own colour
  Color lit_color;
  std::shared_ptr<StandardMaterial> lens;
  std::string last_color;  // the colour name last applied, "" at first
};
// The pedestrian of one crosswalk.
struct CrosswalkWalker {
  NodeRef<Node3D> crosswalk;  // the figure's root
  GridCell cell;
  GridCell axis;  // the walking direction: east on a north-south straight, else south
  NodeRef<Node3D> stride;
  std::array<NodeRef<Node3D>, 2> legs;
};
// The lamp list is lit in order; each record is one of the three kinds.
using SignalLampRecord = std::variant<StopPostLamp, SignalLens, CrosswalkWalker>;

// The guides of one traffic vehicle.
struct TrafficTelegraph {
  NodeRef<Node3D> arrow;
  std::shared_ptr<StandardMaterial> arrow_mat;
  NodeRef<Node3D> warning;
  std::shared_ptr<StandardMaterial> warning_mat;
  std::array<NodeRef<Node3D>, 2> wake;
  NodeRef<Node3D> circuit;
};

// The map's traffic as the traffic simulation computes it: one vehicle per traffic cycle placed
// exactly at the lane pose of its state for the session's tick and fraction, with guides that tell
// its intentions (an arrow along its leg, a warning ring on the cell it enters, two wake dots and,
// on demand, its whole circuit); the stop posts of timed stops and the lenses of signal crossings,
// lit from the gate rules so what shows is what the vehicles obey; and picking a vehicle under the
// pointer. Nothing here keeps a copy of the rules: every picture comes from the states handed in.
class BoardTraffic {
 public:
  static constexpr Color COLOR_SIGNAL_RED = Color::from_rgb24(0xFF514D);
  static constexpr Color COLOR_SIGNAL_AMBER = Color::from_rgb24(0xFFC857);
  static constexpr Color COLOR_SIGNAL_GREEN = Color::from_rgb24(0x65E49A);
  static constexpr Color ARROW_COLOR = Color::from_rgb24(0xFF784F);
  static constexpr Color ARROW_YELLOW_COLOR = Color::from_rgb24(0xFFCA3A);
  static constexpr float PICK_RADIUS = 1.15f;
  static constexpr float PICK_HEIGHT = 0.38f;

  explicit BoardTraffic(VelmorBoardView& view);

  // Vehicles, stop posts and guides of the level shown.
  void build_traffic();
  // Places vehicles and guides from the states of one instant.
  void update_traffic(const std::vector<TrafficVehicleState>& states, bool is_paused = false);
  // Lights stop posts and signal lenses and moves crosswalk pedestrians for a tick and fraction.
  void update_signal_lamps(const std::vector<TrafficVehicleState>& states, int64_t tick = 0,
                           double frac = 0.0);
  // Registers the lenses of a signal model placed on a signal crossing and lights them for tick 0.
  void register_authored_signal(Node3D& tile, GridCell cell);
  // Appends a crosswalk's pedestrian to the lamp list.
  void add_crosswalk(CrosswalkWalker walker) { _signal_lamps.push_back(std::move(walker)); }

  // The vehicle under a screen point, -1 for none (ties keep the lower index).
  int pick_traffic_vehicle(glm::vec2 pointer) const;
  // Selects the vehicle under the point, or clears the selection when the same one (or none) is
  // tapped.
  void tap_traffic_vehicle(glm::vec2 pointer);
  void set_traffic_routes_visible(bool enabled) { _state.show_all_traffic_circuits = enabled; }
  // The board's own mouse handling (touch taps come through the map gesture reader).
  void handle_pointer(const InputEvent& event);

  // Hides every guide (arrows, warning rings, wake dots, circuits), for the menu backdrop.
  void hide_guides();

  const std::vector<SignalLampRecord>& signal_lamps() const { return _signal_lamps; }
  const std::vector<TrafficTelegraph>& telegraphs() const { return _telegraphs; }
  const std::vector<NodeRef<Node3D>>& circuits() const { return _circuits; }
  void reset_level();

  // The stop post's shown colour for a state: a vehicle held by a gate shows its own stop green.
  static TrafficSignal stop_post_signal(const TrafficVehicleState& state);

 private:
  void build_stop_post(int vehicle, GridCell cell);
  void build_guides(int vehicle, const Json& raw_cycle);
  void light_stop_post(StopPostLamp& post, const std::vector<TrafficVehicleState>& states);
  static void light_lens(SignalLens& lens, int64_t tick);
  static void hide_guides_of(const TrafficTelegraph& guides);
  // Whether a level build is running or the replay view is open: no picking then.
  bool busy() const;

  VelmorBoardView& _view;
  BoardState& _state;
  std::vector<SignalLampRecord> _signal_lamps;
  std::vector<TrafficTelegraph> _telegraphs;
  std::vector<NodeRef<Node3D>> _circuits;
};

}  // namespace velmor
