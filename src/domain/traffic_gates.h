#pragma once
// Traffic signals on four-way crossings and pedestrian crosswalks on straights. Every gate runs a
// 96-tick cycle whose phase depends only on its cell, so the gate picture at any tick is a pure
// function of the map and the tick. Gates hold traffic vehicles only, never the player's van.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor {

struct TrafficGate {
  std::string kind;  // "signal" or "crosswalk"
  int mask = 0;      // open neighbours: north 1, east 2, south 4, west 8
};

using TrafficGateMap = std::map<GridCell, TrafficGate>;

class TrafficGates {
 public:
  static constexpr int64_t PERIOD = 96;
  static constexpr int64_t SIGNAL_AXIS_TICKS = 48;
  static constexpr int64_t SIGNAL_GREEN_TICKS = 28;
  static constexpr int64_t SIGNAL_YELLOW_TICKS = 8;
  static constexpr int64_t WALK_TICKS = 16;

  // The gates of a level record, from its "road_features", "rows", "cols" and "walls".
  static TrafficGateMap road_gates(const Json& level);

  // Phase of a cell's gate clock at tick 0, in 0..95.
  static int64_t cell_offset(GridCell cell);
  // Open-neighbour mask of a cell on a rows x cols board with the given wall set.
  static int open_mask(GridCell cell, int64_t rows, int64_t cols, const std::set<GridCell>& walls);

  // "green", "yellow" or "red": the lamp a vehicle travelling with heading sees at the signal.
  static std::string_view signal_color_at(GridCell cell, GridCell heading, int64_t tick);
  static bool pedestrian_crossing_at(GridCell cell, int64_t tick);
  // 0 at one kerb, 1 at the other.
  static double pedestrian_position_at(GridCell cell, int64_t tick, double frac = 0.0);
  // Whether a vehicle with legs of leg_ticks may start, at tick, the move with heading into the
  // gate cell destination of the given kind.
  static bool can_depart(std::string_view kind, GridCell destination, GridCell heading,
                         int64_t tick, int64_t leg_ticks);
};

}  // namespace velmor
