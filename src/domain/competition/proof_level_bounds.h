#pragma once
// How much work a level may ask of the verifier. A snapshot pinned in a proof is a level record
// the server wrote, but the verifier still refuses one that would take it far beyond any real
// map. The campaign's maps are at most 13 x 13, with at most two vehicles of at most four
// waypoints, 116 walls, six items, six road features, two stops, one detour and a route of 45
// cells; the map editor makes boards of at most 15 x 15 (225 cells). Every bound below lies well
// above those, and together they keep each verdict within a quarter of a second and a few dozen
// megabytes (bench/verifier_worst.cpp).

#include <cstddef>
#include <cstdint>

#include "engine/core/json_util.h"

namespace velmor {

class ProofLevelBounds {
 public:
  // Values in the record: itself and every number, text, list and record in it. Copying and
  // checking a level costs this much; the lists bounded below hold at most about 80,000.
  static constexpr size_t MAX_VALUES = size_t{1} << 17;
  // Playable vehicles ("traffic"), and entries of each list that runs parallel to it.
  static constexpr size_t MAX_VEHICLES = 12;
  // Every tick of a step, each vehicle is checked against the van: vehicles times the most steps
  // the van can drive. Those are 512 arrows for each order the map can give (three, the extra
  // order, and one for each extra-order item) and a slide back for each oil item, so a map with
  // such items may hold fewer vehicles.
  static constexpr int64_t MAX_VEHICLE_STEPS = MAX_VEHICLES * 4 * 512;
  // Waypoints of one vehicle.
  static constexpr size_t MAX_WAYPOINTS = 256;
  // Route searches joining the waypoints: the waypoints of all vehicles times the board's cells.
  static constexpr int64_t MAX_ROUTE_SEARCH = int64_t{1} << 20;
  // Cells of all vehicles' circuits together; a circuit through a signal or a crosswalk has a
  // timetable of up to 96 entries per cell.
  static constexpr size_t MAX_CIRCUIT_CELLS = 4096;
  // Walls, pickups, road features, and cells of the delivery route and of all detour paths.
  static constexpr size_t MAX_WALLS = 4096;
  static constexpr size_t MAX_PICKUPS = 1024;
  static constexpr size_t MAX_ROAD_FEATURES = 4096;
  static constexpr size_t MAX_ROUTE_CELLS = 4096;
  static constexpr size_t MAX_BRANCH_CELLS = 4096;
  // Intermediate stops, detours and delivery windows, looked through on every tick or step.
  static constexpr size_t MAX_CHECKPOINTS = 64;
  static constexpr size_t MAX_BRANCHES = 64;
  static constexpr size_t MAX_DELIVERY_WINDOWS = 64;

  // The longest side of a board: no campaign or editor map comes near it, so a larger board is not
  // a real map.
  static constexpr int64_t MAX_BOARD_SIDE = 64;
  // No real map holds a number anywhere near this (clocks, fuel, scores and ticks are small).
  static constexpr double MAX_LEVEL_NUMBER = 1.0e9;

  // True when the record stays within the bounds on its size and its lists, which normalising
  // its cells does not change: checked before the record is copied.
  static bool sizes_within(const Json& level);
  // True when every number in the record lies within MAX_LEVEL_NUMBER either side of zero.
  static bool numbers_within(const Json& level);
  // True when neither "rows" nor "cols" is above MAX_BOARD_SIDE.
  static bool board_within(const Json& level);
  // True when its route searches and traffic circuits stay within their bounds; its cells
  // normalised.
  static bool work_within(const Json& level);
  // All of the above for a level record as it comes (its cells not yet normalised): a map the
  // game plays only when the verifier could score it, so a catalogue from outside can never make
  // the game build a board the verifier would refuse.
  static bool level_within(const Json& level);
};

}  // namespace velmor
