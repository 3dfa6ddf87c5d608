#pragma once
// The rules and whole state of one endless run, without display. The run has no clock and no
// randomness of its own: the same start and the same calls always reach the same state, which is
// what lets the verifier replay a ranked run from its journal.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "domain/endless/endless_block.h"

namespace velmor {

class EndlessRun {
 public:
  static constexpr int LENGTH = 8;
  static constexpr int QUEUE_LIMIT = 24;
  static constexpr int BLOCK_LIMIT = 3;
  static constexpr double STEP_TIME = 0.22;
  static constexpr double CONTINUOUS_STEP_TIME = 0.48;
  static constexpr int MAX_FUEL = 16;
  static constexpr int MAX_INTEGRITY = 3;
  static constexpr int DELIVERY_POINTS = 100;
  static constexpr int PARCEL_POINTS = 35;
  static constexpr int POTHOLE_COST = 2;
  static constexpr int FUEL_PICKUP = 6;
  static constexpr int FUEL_PRESSURE_FROM = 3;
  static constexpr int FUEL_CHECKPOINT_TOPUP = 7;
  static constexpr int FUEL_CHECKPOINT_RESERVE = 10;
  static constexpr double TIME_PICKUP = 5.0;
  static constexpr double CONTINUOUS_TIME_PICKUP = 2.0;
  static constexpr double START_DECISION = 24.0;
  static constexpr double MIN_DECISION = 12.0;
  static constexpr double CONTINUOUS_DECISION = 4.0;
  static constexpr int EVENT_LIMIT = 8;
  static constexpr double MAX_DRIVE_DELTA = 0.25;
  // Back, lane + 1, forward, lane - 1.
  static constexpr EndlessCell AXES[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

  struct Radar {
    int fuel = -1;
    int item = -1;
    int delivery = -1;
  };

  // Public state, read by the screens, the board and the proof.
  int64_t seed_value = 0;
  EndlessCell cell{2, 0};
  EndlessCell previous_cell{2, 0};
  std::vector<EndlessCell> commands;
  std::map<int64_t, EndlessBlock> blocks;
  int checkpoints = 0;
  int64_t score = 0;
  int fuel = MAX_FUEL;
  int integrity = MAX_INTEGRITY;
  int cargo = 0;
  int64_t last_award = 0;
  // Whether the last delivery left the tank full: under fuel pressure it is only topped up.
  bool last_delivery_full = true;
  std::string last_event;  // the journal may write it back after a batch of steps
  std::vector<std::string> step_events;
  std::string loss_reason;
  double decision_left = START_DECISION;
  std::set<EndlessCell> spent_features;  // world cells
  int64_t features_revision = 0;
  int64_t graph_revision = 0;
  int64_t leading_block = 0;
  bool driving = false;
  bool paused = false;  // set by the screen
  double step_clock = 0.0;
  bool continuous = false;
  bool local_modifiers = false;
  std::string modifier;
  std::vector<std::string> offered_modifiers;
  bool shield_available = false;
  double traffic_clock = 0.0;

  void start(int64_t value, bool continuous_mode = false, bool enable_local_modifiers = false,
             bool practice_layout = false, bool circuit_layout = false, bool fuel_pressure = false);
  bool queue(const EndlessCell& direction);
  void undo();
  void brake();
  bool launch();
  bool tick(double delta);
  bool choose_modifier(const std::string& id);

  EndlessCell endpoint() const;
  std::vector<EndlessCell> plan_cells() const;
  int mask_at(const EndlessCell& world_cell) const;
  bool can_step(const EndlessCell& from, const EndlessCell& direction) const;
  int fuel_capacity() const;
  double decision_capacity(bool for_pickup = false) const;
  int pothole_cost() const;
  double step_duration() const;
  EndlessPoint position_in_cells() const;
  Radar nearest_pickups();

  bool practice_layouts() const { return _practice_layout; }
  bool circuit_layouts() const { return _circuit_layout; }
  bool fuel_pressure() const { return _fuel_pressure; }

 private:
  void _add_block(int64_t index, int entry_lane);
  void _maintain_window();
  void _arrived();
  void _apply_feature(int64_t block_index, const EndlessCell& local, const EndlessCell& world);
  void _check_traffic();
  void _take_damage();
  void _deliver();
  void _lose(const std::string& reason);
  void _note_event(const std::string& event);
  bool _offer_waits() const { return !offered_modifiers.empty(); }
  void _start_step();

  bool _practice_layout = false;
  bool _circuit_layout = false;
  bool _fuel_pressure = false;
  double _last_traffic_hit = -1000.0;
  double _leg_decision_time = 0.0;
  int _leg_damage = 0;

  struct RadarKey {
    EndlessCell cell;
    int64_t graph_revision = -1;
    int64_t features_revision = -1;
    int checkpoints = -1;
    bool operator==(const RadarKey&) const = default;
  };
  bool _radar_cached = false;
  RadarKey _radar_key;
  Radar _radar;
};

}  // namespace velmor
