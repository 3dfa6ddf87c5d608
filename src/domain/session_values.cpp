/*
 * Reads loosely typed record values into plain integers, reals and cells. int_value does the
 * number conversion that int_field and cell_value rest on.
 */
#include "domain/session_values.h"

#include <limits>

#include "engine/core/numbers.h"

namespace velmor::session_values {

int64_t int_value(const Json& value, int64_t fallback) {
  // An unsigned value may exceed int64_t, so it takes the double path along with fractions, at the
  // price of exactness above 2^53.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number()) return trunc_to_int(value.get<double>());
  return fallback;
}

int64_t int_field(const Json& object, std::string_view key, int64_t fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  return it == object.end() ? fallback : int_value(*it, fallback);
}

double real_field(const Json& object, std::string_view key, double fallback) {
  return json::get_real(object, key, fallback);
}

std::optional<GridCell> cell_value(const Json& value) {
  if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number()) {
    return std::nullopt;
  }
  // Far beyond any board, and far enough from the int limits that a step never overflows.
  constexpr int64_t LIMIT = int64_t{1} << 28;
  // Clamping comes before the narrowing to int: [3000000000, 2.7] gives row 268435456 and column
  // 2.
  int64_t row = clamp_value<int64_t>(int_value(value[0], 0), -LIMIT, LIMIT);
  int64_t col = clamp_value<int64_t>(int_value(value[1], 0), -LIMIT, LIMIT);
  return GridCell{static_cast<int>(row), static_cast<int>(col)};
}

Json cell_json(GridCell cell) { return Json::array({cell.row, cell.col}); }

}  // namespace velmor::session_values
