#pragma once
// Readers for the cell fields of a level record that the traffic rules share. A record may not be
// normalised yet, so numbers are truncated toward zero; anything else is not a cell.

#include <cstdint>
#include <optional>
#include <set>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor::traffic_cells {

enum class Arity { EXACTLY_TWO, AT_LEAST_TWO };

// The cell held by value, when it is an array of the given arity whose first two elements are
// numbers that fit a board coordinate.
std::optional<GridCell> read_cell(const Json& value, Arity arity);

// Every "walls" entry of the level that reads as a cell.
std::set<GridCell> read_walls(const Json& level, Arity arity);

// "rows" or "cols" of the level, 0 when absent or not a number.
int64_t board_extent(const Json& level, const char* key);

constexpr bool inside(GridCell c, int64_t rows, int64_t cols) {
  return c.row >= 0 && c.col >= 0 && c.row < rows && c.col < cols;
}

}  // namespace velmor::traffic_cells
