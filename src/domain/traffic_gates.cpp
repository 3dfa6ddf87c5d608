/*
 * Finds the gate cells of a level and answers what each gate shows at a tick. road_gates keeps the
 * features whose surroundings suit their kind; the timing methods add cell_offset to the tick and
 * take the result modulo PERIOD. can_depart uses that same clock to tell whether a move fits, so
 * lamps, pedestrians and vehicles agree without any stored state.
 */
#include "domain/traffic_gates.h"

#include "domain/traffic_cells.h"
#include "engine/core/numbers.h"

namespace velmor {

namespace {

constexpr int MASK_ALL = 15;
// North 1 plus south 4; the east-west mask is east 2 plus west 8.
constexpr int MASK_NORTH_SOUTH = 5;
constexpr int MASK_EAST_WEST = 10;

// Feature cells may carry fractions; they are truncated like any unnormalised cell.
std::optional<GridCell> feature_cell(const Json& feature) {
  if (!feature.is_object()) return std::nullopt;
  auto it = feature.find("at");
  if (it == feature.end()) return std::nullopt;
  return traffic_cells::read_cell(*it, traffic_cells::Arity::EXACTLY_TWO);
}

// The phase of the axis a heading travels on; east-west lags north-south by half a cycle.
int64_t axis_phase(GridCell cell, GridCell heading, int64_t tick) {
  // At cell (0, 0) and tick 0 a north-south heading has phase 0, green, while an east-west one has
  // floor_mod(-48, 96) = 48, red.
  int64_t lag = heading.col != 0 ? TrafficGates::SIGNAL_AXIS_TICKS : 0;
  return floor_mod(tick + TrafficGates::cell_offset(cell) - lag, TrafficGates::PERIOD);
}

}  // namespace

int64_t TrafficGates::cell_offset(GridCell cell) {
  // Cell (5, 3) gives 60 + 60 = 120, which wraps to 24. Widening before the multiplication keeps
  // large coordinates from overflowing int.
  return floor_mod(static_cast<int64_t>(cell.row) * 12 + static_cast<int64_t>(cell.col) * 20,
                   PERIOD);
}

int TrafficGates::open_mask(GridCell cell, int64_t rows, int64_t cols,
                            const std::set<GridCell>& walls) {
  static constexpr struct {
    GridCell step;
    int bit;
  } SIDES[] = {{{-1, 0}, 1}, {{0, 1}, 2}, {{1, 0}, 4}, {{0, -1}, 8}};
  int mask = 0;
  for (const auto& side : SIDES) {
    GridCell n = cell + side.step;
    // The board edge closes a side just as a wall does: the top left corner of an open board gives
    // 2 + 4 = 6.
    if (traffic_cells::inside(n, rows, cols) && !walls.contains(n)) mask |= side.bit;
  }
  return mask;
}

TrafficGateMap TrafficGates::road_gates(const Json& level) {
  TrafficGateMap gates;
  const Json& features = json::get_array(level, "road_features");
  if (features.empty()) return gates;
  int64_t rows = traffic_cells::board_extent(level, "rows");
  int64_t cols = traffic_cells::board_extent(level, "cols");
  std::set<GridCell> walls = traffic_cells::read_walls(level, traffic_cells::Arity::EXACTLY_TWO);
  for (const Json& feature : features) {
    auto cell = feature_cell(feature);
    // The first fitting feature on a cell wins. One that does not fit is not stored, so a later
    // feature may still take the cell.
    if (!cell || !traffic_cells::inside(*cell, rows, cols) || walls.contains(*cell) ||
        gates.contains(*cell)) {
      continue;
    }
    int mask = open_mask(*cell, rows, cols, walls);
    std::string kind = json::get_text(feature, "kind");
    bool fits = (kind == "signal" && mask == MASK_ALL) ||
                (kind == "crosswalk" && (mask == MASK_NORTH_SOUTH || mask == MASK_EAST_WEST));
    if (fits) gates.emplace(*cell, TrafficGate{std::move(kind), mask});
  }
  return gates;
}

std::string_view TrafficGates::signal_color_at(GridCell cell, GridCell heading, int64_t tick) {
  int64_t phase = axis_phase(cell, heading, tick);
  if (phase < SIGNAL_GREEN_TICKS) return "green";
  // Phases 0 to 27 are green, 28 to 35 yellow and 36 to 95 red. The other axis turns green at 48,
  // so both are red for 12 ticks.
  if (phase < SIGNAL_GREEN_TICKS + SIGNAL_YELLOW_TICKS) return "yellow";
  return "red";
}

bool TrafficGates::pedestrian_crossing_at(GridCell cell, int64_t tick) {
  return floor_mod(tick + cell_offset(cell), PERIOD) < WALK_TICKS;
}

double TrafficGates::pedestrian_position_at(GridCell cell, int64_t tick, double frac) {
  int64_t s = tick + cell_offset(cell);
  int64_t phase = floor_mod(s, PERIOD);
  int64_t cycle = floor_div(s, PERIOD);
  double along =
      clamp_value((static_cast<double>(phase) + frac) / static_cast<double>(WALK_TICKS), 0.0, 1.0);
  // Odd cycles run backwards, so each crossing starts at the kerb where the last one ended: s =
  // 100 is phase 4 of cycle 1, giving 1 - 0.25 = 0.75. After the walk the clamp holds the position
  // at the kerb.
  return floor_mod(cycle, int64_t{2}) == 0 ? along : 1.0 - along;
}

bool TrafficGates::can_depart(std::string_view kind, GridCell destination, GridCell heading,
                              int64_t tick, int64_t leg_ticks) {
  if (kind == "signal") {
    int64_t phase = axis_phase(destination, heading, tick);
    int64_t half = floor_div(leg_ticks, 2);
    // The move and half a leg more must end before the other axis gets its green. With legs of 16
    // ticks, phase + 24 <= 48 allows phases 0 to 24, so the last green ticks are refused.
    return phase < SIGNAL_GREEN_TICKS && phase + leg_ticks + half <= SIGNAL_AXIS_TICKS;
  }
  if (kind == "crosswalk") {
    // leg_ticks * 0.625 rounded up, kept in integers.
    int64_t clearance = ceil_div(leg_ticks * 5, 8);
    int64_t arrival = tick + leg_ticks;
    // The crossing must be free around the arrival, not at the departure: legs of 16 ticks give a
    // clearance of 10, so tick + 6 to tick + 26 are checked.
    for (int64_t t = arrival - clearance; t <= arrival + clearance; ++t) {
      if (pedestrian_crossing_at(destination, t)) return false;
    }
    return true;
  }
  return true;
}

}  // namespace velmor
