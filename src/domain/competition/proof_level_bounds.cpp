/*
 * Limits how much work a level record can cause before a session is built on it. The checks run
 * from cheap to costly: value and list counts, then number ranges and board sides, and last the
 * traffic route searches. Later checks lean on earlier ones: the search estimate multiplies rows
 * by cols without an overflow check, so both must have been bounded before work_within is called.
 * level_within runs the whole chain in that order.
 */
#include "domain/competition/proof_level_bounds.h"

#include <cmath>
#include <string>
#include <string_view>

#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "domain/traffic_pathfinder.h"

namespace velmor {
namespace {

size_t list_size(const Json& level, std::string_view key) {
  return json::get_array(level, key).size();
}

// The lists the traffic reads entry by entry beside "traffic".
constexpr std::string_view PARALLEL_TRAFFIC_LISTS[] = {"traffic_types", "traffic_beats_each",
                                                       "traffic_offsets", "traffic_stops"};

// Counts the values of a record (itself, and every number, text, list and record in it) until
// there are more than `limit`.
size_t count_values(const Json& value, size_t limit, size_t counted = 0) {
  ++counted;
  if (value.is_array() || value.is_object()) {
    for (const Json& item : value) {
      // Stops the walk at every depth once the limit is passed, so the result is at most limit + 1
      // and not the true total. With limit 3, a list of five numbers returns 4.
      if (counted > limit) break;
      counted = count_values(item, limit, counted);
    }
  }
  return counted;
}

bool lists_within(const Json& level) {
  using B = ProofLevelBounds;
  if (list_size(level, "walls") > B::MAX_WALLS || list_size(level, "pickups") > B::MAX_PICKUPS ||
      list_size(level, "road_features") > B::MAX_ROAD_FEATURES ||
      list_size(level, "route") > B::MAX_ROUTE_CELLS ||
      list_size(level, "checkpoints") > B::MAX_CHECKPOINTS ||
      list_size(level, "delivery_windows_ticks") > B::MAX_DELIVERY_WINDOWS) {
    return false;
  }
  const Json& branches = json::get_array(level, "branches");
  if (branches.size() > B::MAX_BRANCHES) return false;
  // Path cells are summed over all branches, so many medium paths are refused just as one huge
  // path is.
  size_t branch_cells = 0;
  for (const Json& branch : branches) branch_cells += json::get_array(branch, "path").size();
  if (branch_cells > B::MAX_BRANCH_CELLS) return false;

  const Json& traffic = json::get_array(level, "traffic");
  if (traffic.size() > B::MAX_VEHICLES) return false;
  for (std::string_view key : PARALLEL_TRAFFIC_LISTS) {
    if (list_size(level, key) > B::MAX_VEHICLES) return false;
  }
  for (const Json& waypoints : traffic) {
    if (waypoints.is_array() && waypoints.size() > B::MAX_WAYPOINTS) return false;
  }
  return true;
}

// The route searches are bounded before any is made; the circuits they give are then counted.
bool traffic_within(const Json& level) {
  using B = ProofLevelBounds;
  const Json& traffic = json::get_array(level, "traffic");
  if (traffic.empty()) return true;
  const int64_t cells = json::get_int(level, "rows", 0) * json::get_int(level, "cols", 0);
  int64_t search = 0;
  for (const Json& waypoints : traffic) {
    // Counts one search of the whole board per waypoint: on a 10 by 8 board, two vehicles with 4
    // and 6 waypoints give 320 + 480 = 800.
    if (waypoints.is_array()) search += static_cast<int64_t>(waypoints.size()) * cells;
  }
  if (search > B::MAX_ROUTE_SEARCH) return false;
  const TrafficPathfinder::Board board = TrafficPathfinder::Board::of(level);
  size_t circuit_cells = 0;
  for (const Json& waypoints : traffic) {
    circuit_cells += TrafficPathfinder::normalize_cycle(board, waypoints).size();
    // Checked after each vehicle, so no further circuit is built once the shared total is
    // exceeded.
    if (circuit_cells > B::MAX_CIRCUIT_CELLS) return false;
  }
  return true;
}

// The most steps the van can drive on the level: every order it can be given, each a full queue,
// and a slide back from each oil item.
int64_t most_steps(const Json& level) {
  // Two "extra_run" pickups and one "oil" give MAX_ORDERS + 3 orders and 1 slide, so the result is
  // (MAX_ORDERS + 3) * MAX_QUEUED_ARROWS + 1.
  int64_t orders = VelmorSession::MAX_ORDERS + 1;  // and the extra order it may buy
  int64_t slides = 0;
  for (const Json& pickup : json::get_array(level, "pickups")) {
    const std::string kind = json::get_text(pickup, "kind");
    if (kind == "extra_run") ++orders;
    if (kind == "oil") ++slides;
  }
  return orders * static_cast<int64_t>(VelmorSession::MAX_QUEUED_ARROWS) + slides;
}

bool contacts_within(const Json& level) {
  const auto vehicles = static_cast<int64_t>(list_size(level, "traffic"));
  // Every vehicle is counted against every step of the van. Both factors grow with list lengths,
  // which is why sizes_within calls this only after lists_within has passed.
  return vehicles * most_steps(level) <= ProofLevelBounds::MAX_VEHICLE_STEPS;
}

}  // namespace

bool ProofLevelBounds::sizes_within(const Json& level) {
  return count_values(level, MAX_VALUES) <= MAX_VALUES && lists_within(level) &&
         contacts_within(level);
}

// Walks the whole record, so numbers under unknown keys are held to the limit too. Text, booleans
// and null pass.
bool ProofLevelBounds::numbers_within(const Json& value) {
  if (value.is_number_float()) {
    double d = value.get<double>();
    return std::isfinite(d) && std::fabs(d) <= MAX_LEVEL_NUMBER;
  }
  if (value.is_number_unsigned()) {
    return value.get<uint64_t>() <= static_cast<uint64_t>(MAX_LEVEL_NUMBER);
  }
  if (value.is_number_integer()) {
    int64_t i = value.get<int64_t>();
    return i >= -static_cast<int64_t>(MAX_LEVEL_NUMBER) &&
           i <= static_cast<int64_t>(MAX_LEVEL_NUMBER);
  }
  if (value.is_array() || value.is_object()) {
    for (const Json& item : value) {
      if (!numbers_within(item)) return false;
    }
  }
  return true;
}

bool ProofLevelBounds::board_within(const Json& level) {
  // Only the upper limit is tested; a missing side reads as 0 and passes.
  return json::get_int(level, "rows", 0) <= MAX_BOARD_SIDE &&
         json::get_int(level, "cols", 0) <= MAX_BOARD_SIDE;
}

bool ProofLevelBounds::work_within(const Json& level) { return traffic_within(level); }

bool ProofLevelBounds::level_within(const Json& level) {
  if (!level.is_object() || !sizes_within(level)) return false;  // before any copy is made
  if (!numbers_within(level) || !board_within(level)) return false;
  // The cells are normalised in a copy because the caller's record is const; work_within then sees
  // waypoints in the same form as when MapProof prepares a level.
  Json normalised = level;
  VelmorLevelCatalog::normalize_cells(normalised);
  return work_within(normalised);
}

}  // namespace velmor
