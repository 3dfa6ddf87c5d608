/*
 * Converts stored gallons to displayed litres and back, and reads a level's starting fuel, falling
 * back to the route length when the record gives no usable number.
 */
#include "domain/fuel_presentation.h"

#include <limits>

#include "engine/core/numbers.h"

namespace velmor {
namespace {

// "initial_fuel" as an integer (reals truncate), defaulting to the route's cell count.
int64_t initial_fuel(const Json& level) {
  int64_t route_cells = static_cast<int64_t>(json::get_array(level, "route").size());
  if (!level.is_object()) return route_cells;
  auto it = level.find("initial_fuel");
  if (it == level.end() || !it->is_number()) return route_cells;
  if (it->is_number_float()) return trunc_to_int(it->get<double>());
  return json::as_int(*it).value_or(route_cells);
}

}  // namespace

int64_t FuelUI::litres(int64_t stored, int64_t partial_steps) {
  // Saturate rather than overflow on absurd stored amounts.
  constexpr int64_t LIMIT = std::numeric_limits<int64_t>::max() / PER_STORED_UNIT;
  // Limiting stored to a quarter of the integer range first lets the multiplication by 4 fit.
  int64_t whole = clamp_value<int64_t>(stored, -LIMIT, LIMIT) * PER_STORED_UNIT;
  int64_t steps = clamp_value<int64_t>(partial_steps, -LIMIT, LIMIT);
  int64_t left = whole - steps;
  return left > 0 ? left : 0;
}

int64_t FuelUI::initial_litres(const Json& level) {
  int64_t stored = initial_fuel(level);
  if (json::get_text(level, "fuel_unit", "legacy_steps") != "gallons") {
    // Any unit other than gallons counts as steps: 9 steps become 3 gallons, shown as 12 litres.
    stored = ceil_div(stored, PER_STORED_UNIT);
  }
  return litres(stored);
}

int64_t FuelUI::storage_units(double litres_value) {
  // 10 litres are 2.5 gallons, stored as 3.
  return round_half_away(litres_value / static_cast<double>(PER_STORED_UNIT));
}

}  // namespace velmor
