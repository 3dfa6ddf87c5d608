#pragma once
// Turns the waypoints a map author placed into the closed cycle of neighbouring cells a traffic
// vehicle drives, joining them by shortest legs.

#include <cstdint>
#include <set>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor {

class TrafficPathfinder {
 public:
  // What the cycles of one level are built on: its size and its wall cells.
  struct Board {
    int64_t rows = 0;
    int64_t cols = 0;
    std::set<GridCell> blocked;
    static Board of(const Json& level);
  };

  // The closed cycle for the waypoint list `source` on the level's board; consecutive cells (and
  // the last and the first) are neighbours. Empty when it cannot be built.
  static std::vector<GridCell> normalize_cycle(const Json& level, const Json& source);
  // The same on a board read once, for building many cycles of one level.
  static std::vector<GridCell> normalize_cycle(const Board& board, const Json& source);

  // A shortest 4-neighbour path from start to goal, both included, avoiding blocked cells and
  // staying inside the board; empty when goal cannot be reached. Ties between equally short
  // paths are broken by examining neighbours west, south, east, north.
  static std::vector<GridCell> shortest_leg(GridCell start, GridCell goal,
                                            const std::set<GridCell>& blocked, int64_t rows,
                                            int64_t cols);
};

}  // namespace velmor
