/*
 * Builds vehicle cycles with a breadth-first search on the grid. normalize_cycle filters the
 * waypoints, runs shortest_leg from each to the next and from the last back to the first, and
 * chains the legs without repeating their joints. An empty result means failure at both levels.
 */
#include "domain/traffic_pathfinder.h"

#include <deque>

#include "domain/traffic_cells.h"

namespace velmor {

using traffic_cells::Arity;

std::vector<GridCell> TrafficPathfinder::shortest_leg(GridCell start, GridCell goal,
                                                      const std::set<GridCell>& blocked,
                                                      int64_t rows, int64_t cols) {
  // Has to come before the arrays are sized and indexed: on a board with a zero or negative size
  // no cell is inside, so the search ends here.
  if (!traffic_cells::inside(start, rows, cols) || !traffic_cells::inside(goal, rows, cols)) {
    return {};
  }
  // West, south, east, north: this order decides between equally short paths.
  static constexpr GridCell STEPS[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  auto slot = [cols](GridCell c) { return static_cast<size_t>(c.row * cols + c.col); };
  // -1 means no predecessor. The start keeps it, which ends the walk back from the goal.
  std::vector<int64_t> predecessor(static_cast<size_t>(rows * cols), -1);
  std::vector<bool> discovered(static_cast<size_t>(rows * cols), false);
  std::deque<GridCell> queue = {start};
  discovered[slot(start)] = true;
  bool found = false;
  while (!queue.empty()) {
    GridCell current = queue.front();
    queue.pop_front();
    if (current == goal) {
      found = true;
      break;
    }
    for (GridCell step : STEPS) {
      GridCell n = current + step;
      if (!traffic_cells::inside(n, rows, cols) || blocked.contains(n) || discovered[slot(n)]) {
        continue;
      }
      // Marking on entry to the queue lets each cell in once and keeps its first predecessor,
      // which is what makes the order of STEPS decide ties.
      discovered[slot(n)] = true;
      predecessor[slot(n)] = static_cast<int64_t>(slot(current));
      queue.push_back(n);
    }
  }
  if (!found) return {};

  std::vector<GridCell> path;
  for (int64_t at = static_cast<int64_t>(slot(goal)); at >= 0;
       at = predecessor[static_cast<size_t>(at)]) {
    // Undoes slot: with 5 columns, slot 7 is row 1, column 2.
    path.push_back({static_cast<int>(at / cols), static_cast<int>(at % cols)});
  }
  return {path.rbegin(), path.rend()};
}

TrafficPathfinder::Board TrafficPathfinder::Board::of(const Json& level) {
  return {traffic_cells::board_extent(level, "rows"), traffic_cells::board_extent(level, "cols"),
          traffic_cells::read_walls(level, Arity::AT_LEAST_TWO)};
}

std::vector<GridCell> TrafficPathfinder::normalize_cycle(const Json& level, const Json& source) {
  if (!source.is_array() || source.size() < 2) return {};
  return normalize_cycle(Board::of(level), source);
}

std::vector<GridCell> TrafficPathfinder::normalize_cycle(const Board& board, const Json& source) {
  if (!source.is_array() || source.size() < 2) return {};
  const int64_t rows = board.rows;
  const int64_t cols = board.cols;
  const std::set<GridCell>& blocked = board.blocked;

  std::vector<GridCell> waypoints;
  for (const Json& entry : source) {
    auto cell = traffic_cells::read_cell(entry, Arity::AT_LEAST_TWO);
    // Unusable waypoints are skipped rather than failing the cycle. Repeats are compared with the
    // last one kept, so they collapse even across a skipped entry.
    if (!cell || !traffic_cells::inside(*cell, rows, cols) || blocked.contains(*cell)) continue;
    if (!waypoints.empty() && waypoints.back() == *cell) continue;
    waypoints.push_back(*cell);
  }
  if (waypoints.size() < 2) return {};

  std::vector<GridCell> cycle;
  for (size_t i = 0; i < waypoints.size(); ++i) {
    // The modulo closes the ring. If the last waypoint equals the first, this leg is a single cell
    // and adds nothing.
    std::vector<GridCell> leg =
        shortest_leg(waypoints[i], waypoints[(i + 1) % waypoints.size()], blocked, rows, cols);
    // One unreachable leg voids the whole cycle.
    if (leg.empty()) return {};
    // The last cell of a leg is left to the next leg. On an open board (0, 0) and (0, 2) give (0,
    // 0), (0, 1), (0, 2), (0, 1).
    for (size_t k = 0; k + 1 < leg.size(); ++k) {
      if (!cycle.empty() && cycle.back() == leg[k]) continue;
      cycle.push_back(leg[k]);
    }
  }
  return cycle;
}

}  // namespace velmor
