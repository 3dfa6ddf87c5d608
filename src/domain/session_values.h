#pragma once
// Readers for the values of a level record that the delivery session and the order preview
// take: numbers as integers by truncation (records may hold 2.0 or 2.7 where an integer is
// meant) and cells as integer pairs. A value of another type gives the fallback.

#include <cstdint>
#include <optional>
#include <string_view>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor::session_values {

int64_t int_value(const Json& value, int64_t fallback);
int64_t int_field(const Json& object, std::string_view key, int64_t fallback);
double real_field(const Json& object, std::string_view key, double fallback);
// An array whose first two elements are numbers, truncated toward zero.
std::optional<GridCell> cell_value(const Json& value);
Json cell_json(GridCell cell);

}  // namespace velmor::session_values
