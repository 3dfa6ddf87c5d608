#pragma once
// Cosmetic cars that circle a map's streets. The session never sees them and no rule of play
// depends on them; maps with any signal or crosswalk have none.

#include <array>
#include <string_view>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor {

class DecorativeTraffic {
 public:
  static constexpr std::string_view FIELD = "decorative_traffic";
  static constexpr int MAX_VEHICLES = 8;
  static constexpr double DEFAULT_SPEED = 0.42;
  static constexpr std::array<std::string_view, 5> KINDS = {"sedan", "taxi", "van", "bike", "bus"};

  // True when the level has no gate.
  static bool allowed(const Json& level);
  // The decorative vehicle records to show: the stored list, or an automatic loop.
  static std::vector<Json> resolve(const Json& level);
  // True when value is a decorative vehicle record that fits the level's board and walls.
  static bool valid_vehicle(const Json& level, const Json& value);
  // The automatic loop's cells (clockwise), or empty when no rectangle fits.
  static std::vector<GridCell> automatic_loop(const Json& level);
};

}  // namespace velmor
