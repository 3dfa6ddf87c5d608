#pragma once
#include <cstdint>

#include "engine/core/json_util.h"

namespace velmor {

// The one place that converts between stored fuel (whole gallons) and what players see (litres,
// one per van step still possible).
class FuelUI {
 public:
  // Litres per gallon; a gallon lasts this many van steps.
  static constexpr int64_t PER_STORED_UNIT = 4;

  // Litres left from whole gallons and the steps already driven on the current gallon; never
  // below 0.
  static int64_t litres(int64_t stored, int64_t partial_steps = 0);
  // Litres a level record starts with; step-counted maps are converted to gallons rounding up,
  // as the session does.
  static int64_t initial_litres(const Json& level);
  // Gallons stored for a number of litres, rounded to nearest, halves away from zero.
  static int64_t storage_units(double litres_value);
};

}  // namespace velmor
