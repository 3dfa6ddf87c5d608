#pragma once
// Turns a designer's map design into the level record of the packaged catalogue.

#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "map_design.h"

namespace velmor::content {

class LevelBuilder {
 public:
  // The level record of the design; every fault of the design (a broken grid, a route through a
  // wall, a misplaced signal…) is appended to errors with the map id.
  static Json build(const MapDesign& design, std::vector<std::string>& errors);

  // Shortest 4-neighbour path over the non-wall cells of the grid, both ends included; empty
  // when there is none. Neighbours are tried west, south, east, north, so ties are stable.
  static std::vector<DesignCell> shortest_path(const std::vector<std::string>& grid,
                                               DesignCell from, DesignCell to);
  static bool is_wall(char c);
  // The pickup kind of a grid letter, or "" when the letter is not a pickup.
  static std::string pickup_kind(char c);
};

}  // namespace velmor::content
