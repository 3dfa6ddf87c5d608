#pragma once
// The playable traffic of a map. Built once from a level record, it answers where any vehicle is
// at any tick and fraction of a tick without ever stepping: the live game, the contact test, the
// replays, the editor's checks and the verifier all see the same traffic at the same tick.

#include <cstdint>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/traffic_vehicle_state.h"
#include "engine/core/json_util.h"

namespace velmor {

class VelmorTrafficSim {
 public:
  static constexpr int64_t TICKS_PER_BEAT = 4;
  static constexpr double BEAT_SECONDS = 0.48;
  static constexpr int64_t MAX_BEATS = 8;
  static constexpr int64_t MAX_STOP_BEATS = 32;
  static constexpr GridCell OFFBOARD = {-9999, -9999};

  // One stretch of a gate-bound timetable: driving a leg, holding the timed stop or waiting at a
  // gate. Segments are contiguous.
  struct Segment {
    int64_t start = 0;
    int64_t end = 0;                       // exclusive
    int index = 0;                         // leg: the move from cycle[index] to cycle[index + 1]
    TrafficWait wait = TrafficWait::NONE;  // NONE while driving the leg
  };

  struct Vehicle {
    std::vector<GridCell> cycle;
    std::string kind = "car";
    int64_t leg_ticks = 8;
    int64_t offset_ticks = 0;
    int stop_index = -1;
    int64_t stop_ticks = 0;
    int64_t period_ticks = 0;
    bool valid = false;
    std::vector<Segment> gate_schedule;
    int64_t gate_repeat_from = 0;
  };

  VelmorTrafficSim() = default;
  explicit VelmorTrafficSim(const Json& level);

  int vehicle_count() const { return static_cast<int>(_vehicles.size()); }
  // True when building produced no error text.
  bool is_valid() const { return _errors.empty(); }

  // State of vehicle `index` at tick + frac, 0 <= frac <= 1 (1 gives the end of the tick). An
  // index outside the list gives the inactive state.
  TrafficVehicleState state_at(int index, int64_t tick, double frac = 0.0) const;
  std::vector<TrafficVehicleState> states_at(int64_t tick, double frac = 0.0) const;

  const std::vector<Vehicle>& vehicles() const { return _vehicles; }
  const std::vector<std::string>& errors() const { return _errors; }

 private:
  std::vector<Vehicle> _vehicles;
  std::vector<std::string> _errors;
};

}  // namespace velmor
